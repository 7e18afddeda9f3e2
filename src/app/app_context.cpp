#include "app/app_context.h"

#include <cstdio>

namespace hb::app {

void printToStandardOutput(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // One fwrite per line: stdio locks the stream for the call, so lines from the tracking worker
    // and the GUI thread never interleave.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

}  // namespace hb::app

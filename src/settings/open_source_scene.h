#pragma once

#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <vector>

#include "settings/open_source_model.h"

namespace hb::defaults {
class UserDefaults;
}
namespace hb::router {
class Navigator;
}

namespace hb::settings {

class SettingsHeader;
class LicenseStack;

// Gives the licence list to show; read when the page is built.
using LicenseSource = std::function<const std::vector<OpenSourceModel> &()>;

// The open-source page: the header, then a scrolling stack with one section per licence entry.
// A section's header (the entry's name on an accent capsule) stays pinned at the top while the
// entry's text scrolls under it, until the next section's header pushes it away. Sections are built
// only as they come near the visible area, so a long list costs what is on screen; until then a
// section holds its place with an estimated height, and when a section above the visible area is
// built the view keeps what is on screen where it was. Every visit starts at the top.
class OpenSourceScene : public QWidget {
    Q_OBJECT

public:
    OpenSourceScene(router::Navigator &navigator, defaults::UserDefaults &store,
                    const LicenseSource &licenses = openSourceLicenses, QWidget *parent = nullptr);

    [[nodiscard]] SettingsHeader &header() const { return *m_header; }
    [[nodiscard]] QScrollArea &scrollArea() const { return *m_scrollArea; }
    [[nodiscard]] LicenseStack &stack() const { return *m_stack; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    SettingsHeader *m_header = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    LicenseStack *m_stack = nullptr;
};

// The scrolling content of the open-source page. Public for tests and screenshots.
class LicenseStack : public QWidget {
    Q_OBJECT

public:
    LicenseStack(std::vector<OpenSourceModel> entries, QScrollArea &scrollArea);

    [[nodiscard]] std::size_t sectionCount() const { return m_slots.size(); }
    [[nodiscard]] bool isBuilt(std::size_t section) const { return m_slots.at(section).header != nullptr; }
    [[nodiscard]] std::size_t builtCount() const;
    // The section's place in the stack, from its header's top to its body's bottom.
    [[nodiscard]] QRect sectionRect(std::size_t section) const;
    // Where the section's header is drawn, in the stack's coordinates (pinned or in place); an
    // empty rect while the section is not built.
    [[nodiscard]] QRect headerRect(std::size_t section) const;
    // The lines of a section's body as shown: "Version: …", "Type: …" and the licence text.
    [[nodiscard]] QStringList bodyLines(std::size_t section) const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slot;
    void refresh();
    void build(Slot &slot);
    void placeTops();
    [[nodiscard]] int estimatedBodyHeight(const OpenSourceModel &entry, int width) const;

    QScrollArea &m_scrollArea;
    std::vector<OpenSourceModel> m_entries;
    struct Slot {
        std::size_t index = 0;
        int top = 0;
        int headerHeight = 0;
        int bodyHeight = 0;
        bool exact = false;
        QWidget *header = nullptr;
        QWidget *body = nullptr;
    };
    std::vector<Slot> m_slots;
    int m_width = 0;
    bool m_refreshing = false;
};

}  // namespace hb::settings

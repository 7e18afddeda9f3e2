#pragma once

#include "platform/defaults/user_defaults.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace hb::defaults {

// How a type is kept in the store. Specialise it for a type to make AppStorage<T> work with it:
//
//   template <> struct StorageTraits<MyType> {
//       static std::optional<MyType> fromStored(const Value& stored); // no value: not of our form
//       static Value toStored(const MyType& value);
//   };
//
// fromStored must not throw; a stored value that is not of the expected form gives no value, and
// the binding then shows its default.
template <typename T>
struct StorageTraits;

template <>
struct StorageTraits<bool> {
    static std::optional<bool> fromStored(const Value &stored)
    {
        if (const bool *value = std::get_if<bool>(&stored)) {
            return *value;
        }
        // A number 1 or 0 is a Boolean too, as other stores write them; any other number is not.
        if (const std::int64_t *whole = std::get_if<std::int64_t>(&stored); whole && (*whole == 0 || *whole == 1)) {
            return *whole == 1;
        }
        if (const double *real = std::get_if<double>(&stored); real && (*real == 0.0 || *real == 1.0)) {
            return *real == 1.0;
        }
        return std::nullopt;
    }
    static Value toStored(bool value) { return value; }
};

template <>
struct StorageTraits<std::int64_t> {
    static std::optional<std::int64_t> fromStored(const Value &stored)
    {
        if (const std::int64_t *value = std::get_if<std::int64_t>(&stored)) {
            return *value;
        }
        if (const double *real = std::get_if<double>(&stored)) {
            // Only a whole real inside the range converts; 2^63 itself is out of range.
            constexpr double limit = 9223372036854775808.0;
            if (std::isfinite(*real) && std::trunc(*real) == *real && *real >= -limit && *real < limit) {
                return static_cast<std::int64_t>(*real);
            }
        }
        return std::nullopt;
    }
    static Value toStored(std::int64_t value) { return value; }
};

template <>
struct StorageTraits<int> {
    static std::optional<int> fromStored(const Value &stored)
    {
        const std::optional<std::int64_t> wide = StorageTraits<std::int64_t>::fromStored(stored);
        if (wide && *wide >= std::numeric_limits<int>::min() && *wide <= std::numeric_limits<int>::max()) {
            return static_cast<int>(*wide);
        }
        return std::nullopt;
    }
    static Value toStored(int value) { return std::int64_t{value}; }
};

template <>
struct StorageTraits<double> {
    static std::optional<double> fromStored(const Value &stored)
    {
        if (const double *value = std::get_if<double>(&stored)) {
            return *value;
        }
        if (const std::int64_t *whole = std::get_if<std::int64_t>(&stored)) {
            return static_cast<double>(*whole);
        }
        return std::nullopt;
    }
    static Value toStored(double value) { return value; }
};

template <>
struct StorageTraits<QString> {
    static std::optional<QString> fromStored(const Value &stored)
    {
        if (const QString *value = std::get_if<QString>(&stored)) {
            return *value;
        }
        return std::nullopt;
    }
    static Value toStored(const QString &value) { return value; }
};

// A stored-setting binding: one key of a store, the type it is read as, and the binder's own
// default. Copies are cheap and all see the same stored value.
//
// - value() gives the stored value when it has the expected form, else the default. Reading never
//   writes anything, the default included.
// - set() stores the value at once; every binding of the same key (in any view) sees it straight
//   away, and onChange callbacks of all of them run.
//
// The store must outlive every binding made on it.
template <typename T>
class AppStorage {
public:
    using Traits = StorageTraits<T>;

    AppStorage(UserDefaults &store, QString key, T defaultValue)
        : m_store(&store), m_key(std::move(key)), m_defaultValue(std::move(defaultValue))
    {
        assert(!m_key.isEmpty() && "a stored setting needs a key");
    }

    const QString &key() const { return m_key; }
    const T &defaultValue() const { return m_defaultValue; }
    UserDefaults &store() const { return *m_store; }

    T value() const
    {
        if (const std::optional<Value> stored = m_store->object(m_key)) {
            if (std::optional<T> converted = Traits::fromStored(*stored)) {
                return *std::move(converted);
            }
        }
        return m_defaultValue;
    }

    void set(const T &value) const { m_store->setObject(m_key, Traits::toStored(value)); }

    // Calls `callback` with the new value (as this binding reads it) each time the key is written
    // through any binding or directly on the store. The connection ends with `context` or when
    // disconnected. Runs on the thread of `context` (at once when the write came from that thread).
    QMetaObject::Connection onChange(QObject *context, std::function<void(const T &)> callback) const
    {
        assert(context != nullptr && "onChange needs a context object that bounds its lifetime");
        AppStorage copy = *this;
        return QObject::connect(m_store, &UserDefaults::valueChanged, context,
                                [copy = std::move(copy), callback = std::move(callback)](const QString &changedKey) {
                                    if (changedKey == copy.m_key) {
                                        callback(copy.value());
                                    }
                                });
    }

private:
    UserDefaults *m_store;
    QString m_key;
    T m_defaultValue;
};

}  // namespace hb::defaults

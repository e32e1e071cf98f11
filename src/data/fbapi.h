#pragma once

// Private to the database layer: the Firebird OO API entry points and the
// translation of its exceptions into DbError.
#include <firebird/Interface.h>

#include <functional>

class Database;

namespace fbapi {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

// Runs a piece of OO API code with a throwing status wrapper and turns any
// Firebird exception into a DbError carrying the engine's message.
void call(const std::function<void(Firebird::ThrowStatusWrapper &)> &fn);

// The same for a call on db's connection: an error saying the connection is
// gone marks db broken, so the next action attaches again.
void call(Database *db, const std::function<void(Firebird::ThrowStatusWrapper &)> &fn);

template<typename T>
T callValue(const std::function<T(Firebird::ThrowStatusWrapper &)> &fn)
{
    T result{};
    call([&](Firebird::ThrowStatusWrapper &st) { result = fn(st); });
    return result;
}

// Releases an interface on scope exit unless it was handed over.
template<typename I>
class Ref
{
public:
    Ref() = default;
    explicit Ref(I *p) : m_p(p) {}
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    Ref(Ref &&o) noexcept : m_p(o.take()) {}
    Ref &operator=(Ref &&o) noexcept
    {
        if (this != &o) {
            reset();
            m_p = o.take();
        }
        return *this;
    }
    ~Ref() { reset(); }
    I *get() const { return m_p; }
    I *operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    I *take()
    {
        I *p = m_p;
        m_p = nullptr;
        return p;
    }
    void reset(I *p = nullptr)
    {
        if (m_p) {
            if constexpr (requires { m_p->release(); })
                m_p->release();
            else
                m_p->dispose();
        }
        m_p = p;
    }

private:
    I *m_p = nullptr;
};

} // namespace fbapi

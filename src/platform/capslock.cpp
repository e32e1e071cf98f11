/*
 * Each call opens its own X connection through XKB, reads the core keyboard's locked modifiers,
 * and closes the connection when XConnection leaves scope. switchOnAtDisplay locks only when the
 * state was read as off, then syncs and reads it again. isOn and switchOn first require the xcb
 * platform and turn a missing value into false.
 */
#include "capslock.h"

#include <QGuiApplication>

#ifdef NOLVAR_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace {

bool onX11()
{
    // The cast checks that the application is a QGuiApplication before the platform name is read,
    // so a console program counts as not on X11.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
           && QGuiApplication::platformName() == QLatin1String("xcb");
}

#ifdef NOLVAR_HAVE_X11
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// A connection of our own, so no private interface of Qt is needed. While it
// is open, X protocol errors are ignored instead of ending the program, which
// is what Xlib does by default.
class XConnection
{
public:
    explicit XConnection(const QByteArray &name)
        : m_previousHandler(XSetErrorHandler(ignoreXError))
    {
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        int reason = 0;
        m_display = XkbOpenDisplay(name.isEmpty() ? nullptr : const_cast<char *>(name.constData()),
                                   nullptr, nullptr, &major, &minor, &reason);
    }
    ~XConnection()
    {
        if (m_display)
            XCloseDisplay(m_display);
        XSetErrorHandler(m_previousHandler);
    }
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    Display *display() const { return m_display; }

    std::optional<bool> capsLocked() const
    {
        XkbStateRec state{};
        if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
            return std::nullopt;
        return (state.locked_mods & LockMask) != 0;
    }

private:
    XErrorHandler m_previousHandler;
    Display *m_display = nullptr;
};
#endif

} // namespace

std::optional<bool> CapsLock::isOnAtDisplay(const QByteArray &display)
{
#ifdef NOLVAR_HAVE_X11
    XConnection x(display);
    if (!x.display())
        return std::nullopt;
    return x.capsLocked();
#else
    Q_UNUSED(display);
    return std::nullopt;
#endif
}

std::optional<bool> CapsLock::switchOnAtDisplay(const QByteArray &display)
{
#ifdef NOLVAR_HAVE_X11
    XConnection x(display);
    if (!x.display())
        return std::nullopt;
    const std::optional<bool> on = x.capsLocked();
    if (!on)
        return std::nullopt;
    if (*on)
        return true;
    // Only the Lock bit is named in both the mask and the values, so other locked modifiers are
    // left as they are.
    if (!XkbLockModifiers(x.display(), XkbUseCoreKbd, LockMask, LockMask))
        return false;
    // XSync waits until the server has handled the request, so the next read reports the new
    // state.
    XSync(x.display(), False);
    return x.capsLocked();
#else
    Q_UNUSED(display);
    return std::nullopt;
#endif
}

bool CapsLock::isOn()
{
    return onX11() && isOnAtDisplay(QByteArray()).value_or(false);
}

bool CapsLock::switchOn()
{
    return onX11() && switchOnAtDisplay(QByteArray()).value_or(false);
}

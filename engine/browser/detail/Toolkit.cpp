#include "engine/browser/detail/Toolkit.h"

#include "engine/browser/detail/GlibPointer.h"

#include <dlfcn.h>
#include <gtk/gtk.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace kro::browser::detail {

namespace {

struct Variable {
    const char* name;
    const char* value;
};

/// Keeps the toolkit away from the desktop's services, which may be missing, and from its scaling and input methods.
/// They stay set: toolkit and browser read them at times of their own choosing, and without a bus address they would
/// start a message bus that outlives us.
constexpr Variable kIsolation[] = {
    {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
    {"GDK_BACKEND", "x11"},
    {"GDK_GL", "disable"},
    {"GDK_RENDERING", "image"},
    {"GDK_SCALE", "1"},
    {"GIO_USE_PROXY_RESOLVER", "dummy"},
    {"GIO_USE_VFS", "local"},
    {"GSETTINGS_BACKEND", "memory"},
    {"GTK_MODULES", ""},
    {"GTK_THEME", "Adwaita"},
    {"NO_AT_BRIDGE", "1"},
    {"WEBKIT_A11Y_BUS_ADDRESS", ""},
    {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"},
    {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
};

/// One CSS pixel is one pixel at 96 dots per inch, which the toolkit counts in 1024ths.
constexpr int kUnscaledResolution = 96 * 1024;

bool initializeToolkit()
{
    for (const auto& [name, value] : kIsolation)
        g_setenv(name, value, TRUE);
    // A locale with a decimal comma would change how scripts read numbers.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr))
        return false;
    g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", kUnscaledResolution, "gtk-xft-rgba", "none",
                 "gtk-error-bell", FALSE, "gtk-enable-primary-paste", FALSE, "gtk-enable-animations", TRUE,
                 "gtk-im-module", "gtk-im-context-none", nullptr);
    return true;
}

std::vector<GlibPointer<GSubprocess>>& browserProcesses()
{
    static std::vector<GlibPointer<GSubprocess>> s_processes;
    return s_processes;
}

/// Runs in the child, between fork and exec.
void tieToParent(void* parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != GPOINTER_TO_INT(parent))
        _exit(EXIT_FAILURE);
    // Ctrl+C reaches the whole process group; the orderly shut-down that follows is ours to do.
    std::signal(SIGINT, SIG_IGN);
}

} // namespace

bool startToolkit()
{
    static const bool s_started = initializeToolkit();
    return s_started;
}

void endBrowserProcesses()
{
    for (const auto& process : std::exchange(browserProcesses(), {})) {
        g_subprocess_force_exit(process.get());
        g_subprocess_wait(process.get(), nullptr, nullptr);
    }
}

} // namespace kro::browser::detail

/// Takes the place of the library function through which the browser starts its processes, from the main thread. The
/// browser offers no hook for this, and by itself leaves a hung page running for many seconds after we are gone.
extern "C" GSubprocess* g_subprocess_launcher_spawnv(GSubprocessLauncher* launcher, const gchar* const* argv,
                                                     GError** error)
{
    using namespace kro::browser::detail;
    static const auto s_spawn = reinterpret_cast<decltype(&g_subprocess_launcher_spawnv)>(dlsym(RTLD_NEXT, __func__));
    if (std::string_view(argv[0]).find("/WebKit") == std::string_view::npos)
        return s_spawn(launcher, argv, error);

    g_subprocess_launcher_set_child_setup(launcher, tieToParent, GINT_TO_POINTER(getpid()), nullptr);
    GSubprocess* process = s_spawn(launcher, argv, error);
    std::erase_if(browserProcesses(), [](const auto& each) { return !g_subprocess_get_identifier(each.get()); });
    if (process)
        browserProcesses().push_back(retain(process));
    return process;
}

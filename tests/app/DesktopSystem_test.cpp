// The desktop's own services against stand-ins of the system side, so nothing shows on
// the tester's desktop: reminders go over a private session bus to a notification service
// of the test's, links to an "xdg-open" of the test's, shared files to a viewer the
// test's own application folders name as the default, and the clipboard is SDL's
// offscreen one.
#include <SDL.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/DesktopServices.h"
#include "engine/Context.h"
#include "shell/LDLinkOpener.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits for a file another process writes; its text, or empty after a few seconds.
std::string awaitFile(const fs::path& file) {
    // At most 500 waits of 10 ms, so a missing file costs about five seconds.
    for (int i = 0; i < 500 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the file, still empty, before printf fills it. The extra 50 ms give the
    // writer time to finish once the file exists.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(file) ? readFile(file) : std::string();
}

// The stream is a temporary that closes at the end of its statement, so the script is complete on
// disk before it gets the execute permission it needs to be started by name.
void writeScript(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
}

// A notification service on the bus: records each Notify and answers with an identifier.
class FakeNotifier {
public:
    struct Shown {
        std::string app, summary, body;
    };

    // Blocks until run reports whether it got the bus name, so a test can send right after
    // construction. The promise is a local that the thread holds by reference, so run must not
    // touch it after set_value.
    explicit FakeNotifier(const std::string& address) {
        std::promise<bool> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, address, &ready] { run(address, ready); });
        owned_ = started.get();
    }
    // The loop and its context are released only after the join, because the service thread uses
    // both until run returns.
    ~FakeNotifier() {
        g_main_loop_quit(loop_);
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    bool owned() const { return owned_; }
    // Returns a copy made under the lock, since onCall appends on the service thread while the
    // test reads on its own.
    std::vector<Shown> shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    void run(const std::string& address, std::promise<bool>& ready) {
        // GDBus delivers an object's calls to the context that was the thread's default when the
        // object was registered. Pushing context_ first is what makes loop_ dispatch onCall on
        // this thread.
        g_main_context_push_thread_default(context_);
        GError* error = nullptr;
        // Opens a connection of its own to the given address instead of the process's shared one.
        // The message-bus flag makes GDBus register with the bus, which it must do before it can
        // ask for a name.
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (bus == nullptr) {
            g_error_free(error);
            ready.set_value(false);
            return;
        }
        // The argument types here spell susssasa{sv}i, and GDBus checks incoming calls against
        // them. The format string in onCall unpacks the same eight values, so the two must change
        // together.
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.Notifications'><method name='Notify'>"
            "<arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='as' direction='in'/>"
            "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method></interface></node>",
            nullptr);
        static const GDBusInterfaceVTable vtable{&FakeNotifier::onCall, nullptr, nullptr, {}};
        // The object is registered before the name is requested, so a caller that finds the name
        // also finds the object behind it.
        g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications",
                                          node->interfaces[0], &vtable, this, nullptr, nullptr);
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        guint32 answer = 0;
        if (reply != nullptr) {
            g_variant_get(reply, "(u)", &answer);
            g_variant_unref(reply);
        }
        // Only an answer of 1 counts as owning the name. A failed call leaves answer at 0 and so
        // reports false as well.
        ready.set_value(answer == 1);
        g_main_loop_run(loop_);
        g_dbus_node_info_unref(node);
        g_object_unref(bus);
        g_main_context_pop_thread_default(context_);
    }

    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                       gpointer self) {
        auto* notifier = static_cast<FakeNotifier*>(self);
        const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        guint32 replaces = 0;
        gint32 timeout = 0;
        GVariant *actions = nullptr, *hints = nullptr;
        // The &s values borrow their text from parameters and must not be freed, while @as and
        // @a{sv} hand back new references that are released below. Shown holds std::string copies,
        // so the entries outlive the call.
        g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                      &actions, &hints, &timeout);
        {
            std::lock_guard lock(notifier->mutex_);
            if (std::string(method) == "Notify") notifier->shown_.push_back({app, summary, body});
        }
        g_variant_unref(actions);
        g_variant_unref(hints);
        // The entry is stored before this reply goes out, so a sender that waits for the answer
        // can count on it being recorded. The identifier is the same for each call, and its type
        // has to match the out argument in the XML.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
    }

    GMainContext* context_ = g_main_context_new();
    GMainLoop* loop_ = g_main_loop_new(context_, FALSE);
    std::thread thread_;
    bool owned_ = false;
    std::mutex mutex_;
    std::vector<Shown> shown_;
};

// The stand-ins, set up once for the process: GIO reads the bus address and the
// application folders on first use.
class DesktopSystem : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process number keeps test programs running at the same time out of each other's
        // folders.
        root_ = new fs::path(fs::temp_directory_path() /
                             ("desktop-system-" + std::to_string(::getpid())));
        fs::remove_all(*root_);
        for (const char* dir : {"bin", "data/applications", "config", "system", "share"})
            fs::create_directories(*root_ / dir);
        // The links' opener and the files' viewer record what they were given.
        writeScript(*root_ / "bin/xdg-open", "printf '%s' \"$1\" > \"$LUDO_TEST_RECORD.link\"");
        // Both scripts write just their first argument, without a newline. A link or path that was
        // split on the way would therefore be recorded cut short, and the tests can compare the
        // text exactly.
        writeScript(*root_ / "bin/viewer", "printf '%s' \"$1\" > \"$LUDO_TEST_RECORD.file\"");
        std::ofstream(*root_ / "data/applications/ludo-test-viewer.desktop")
            << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" << (*root_ / "bin/viewer")
            << " %u\nMimeType=image/png;\n";
        // The default is found by file name, so this entry must match the name of the .desktop
        // file written above.
        std::ofstream(*root_ / "config/mimeapps.list")
            << "[Default Applications]\nimage/png=ludo-test-viewer.desktop\n";
        ::setenv("XDG_DATA_HOME", (*root_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (*root_ / "config").c_str(), 1);
        // The system's file types, but none of its applications.
        std::error_code noTypes;
        // The error lands in noTypes and is not read, so a link that cannot be made does not end
        // the set-up with an exception.
        fs::create_directory_symlink("/usr/share/mime", *root_ / "system/mime", noTypes);
        ::setenv("XDG_DATA_DIRS", (*root_ / "system").c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
        ::setenv("PATH", ((*root_ / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
        ::setenv("LUDO_TEST_RECORD", (*root_ / "record").c_str(), 1);
        startBus();
    }

    static void TearDownTestSuite() {
        // busPid_ stays at -1 when no bus started, and kill with -1 would signal every process the
        // user may signal; 0 would hit the test's own process group.
        if (busPid_ > 0) ::kill(busPid_, SIGTERM);
        fs::remove_all(*root_);
        delete root_;
    }

    // A private session bus; its address goes where GIO looks for the session bus.
    static void startBus() {
        // With --fork the daemon goes to the background, so closing the pipe does not wait for the
        // bus to end. The address is read as the first line and the process number as the second.
        FILE* out = ::popen(
            "dbus-daemon --session --fork --print-address=1 --print-pid=1 "
            "2>/dev/null",
            "r");
        // Without a pipe, or with no output from it, busAddress_ stays empty, and the reminder
        // test skips itself.
        if (out == nullptr) return;
        char line[512] = {};
        if (std::fgets(line, sizeof line, out) != nullptr) {
            // fgets keeps the newline, which would otherwise become part of the address. The cast
            // is there because isspace is undefined for negative char values.
            busAddress_ = line;
            while (!busAddress_.empty() &&
                   std::isspace(static_cast<unsigned char>(busAddress_.back())))
                busAddress_.pop_back();
        }
        if (std::fgets(line, sizeof line, out) != nullptr) busPid_ = std::atoi(line);
        ::pclose(out);
        if (!busAddress_.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str(), 1);
    }

    // LUDO_TEST_RECORD holds the path up to "record" and the scripts append the ending, so
    // record("link") is the file that xdg-open writes.
    static fs::path record(const char* kind) { return *root_ / (std::string("record.") + kind); }

    // Removes what an earlier test recorded; awaitFile would otherwise return the old text at
    // once.
    void SetUp() override {
        fs::remove(record("link"));
        fs::remove(record("file"));
    }

    static inline fs::path* root_ = nullptr;
    static inline std::string busAddress_;
    static inline pid_t busPid_ = -1;
    eng::Context game_;
};

TEST_F(DesktopSystem, AReminderGoesToTheBussNotificationServiceAndFailsWithoutOne) {
    if (busAddress_.empty()) GTEST_SKIP() << "dbus-daemon could not start a session bus";
    // Has to run before the notifier exists: the same bus without an owner of the name is the
    // failing case.
    EXPECT_FALSE(app::showDesktopNotification("Dicevale", "nobody listens"))
        << "no notification service on the bus";
    FakeNotifier notifier(busAddress_);
    ASSERT_TRUE(notifier.owned());
    EXPECT_TRUE(app::showDesktopNotification("Dicevale", "Did you receive today's gift?"));
    const auto shown = notifier.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].app, "Ludo");
    EXPECT_EQ(shown[0].summary, "Dicevale");
    EXPECT_EQ(shown[0].body, "Did you receive today's gift?");
}

TEST_F(DesktopSystem, LinksGoToTheOpenerAsOneArgumentAndRefusedOnesNever) {
    // The &, $( and ; would each mean something to a shell, so reading the link back whole shows
    // that none interpreted it.
    const std::string link = "https://store.test/app?id=a&b=$(reboot);c";
    ASSERT_TRUE(TARN::LUDO::LDLinkOpener::Open(link));
    EXPECT_EQ(awaitFile(record("link")), link);
    // Cleared so that a file found at the end could only come from one of the refused links.
    fs::remove(record("link"));

    for (const char* refused : {"javascript:alert(1)", "https://a b", "file:///etc/passwd"})
        EXPECT_FALSE(TARN::LUDO::LDLinkOpener::Open(refused)) << refused;
    // The opener runs as a separate process, so a link that slipped through would need a moment to
    // leave its record.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(record("link")));
}

TEST_F(DesktopSystem, AShareFillsTheClipboardAndOpensTheFileWithTheDefaultViewer) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL picks its video driver during this call, so the variable has to be set before it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const fs::path picture = *root_ / "share" / "Share Image.png";
    // Just the PNG signature with no image behind it; the viewer script records the path and does
    // not open the file.
    std::ofstream(picture, std::ios::binary) << "\x89PNG\r\n\x1a\n";

    app::DesktopShareSheet sheet;
    sheet.share(
        {"Dicevale", "~~~ play game now - ludo ludo ~~~", "https://store.test/ludo", {picture}});
    // SDL allocates the returned text and the caller frees it. The check in between is an EXPECT,
    // so a mismatch still reaches the SDL_free.
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "~~~ play game now - ludo ludo ~~~\nhttps://store.test/ludo");
    SDL_free(clip);
    EXPECT_EQ(awaitFile(record("file")), picture.string())
        << "the viewer gets the file itself, its space intact";

    sheet.share({"Dicevale", "https://store.test/ludo", "https://store.test/ludo", {}});
    clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "https://store.test/ludo") << "a title that repeats the text is not doubled";
    SDL_free(clip);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

#pragma once
// A private X server (Xvfb) for tests of real windows, the program started in it, and the X tools
// that drive it: xdotool for real input, xwd for what the window shows.

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <zlib.h>

#include "extract/image.h"

namespace kro::test {

// Xvfb on a free display number, made the DISPLAY of this process and its children.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number and a line feed once it accepts clients.
        std::string number;
        char c = 0;
        while (pid_ > 0 && number.size() < 16) {
            const ssize_t n = read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty() || c != '\n') return;
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);  // the file dialog keeps its state in memory, no session bus
        setenv("NO_AT_BRIDGE", "1", 1);
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return !display_.empty(); }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A program started in `folder` with extra environment entries; waited for by `wait_exit`.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                 const std::vector<std::string>& environment) {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0) _exit(127);
            for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
    }
    ~ChildProcess() {
        if (pid_ > 0 && !wait_exit(std::chrono::milliseconds(0))) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit code once the process has ended within `limit`; nothing while it runs.
    std::optional<int> wait_exit(std::chrono::milliseconds limit) {
        if (exit_code_) return exit_code_;
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return exit_code_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> exit_code_;
};

// The environment that a program started by a test needs under the sanitizers: the project's leak
// suppressions, which match the system libraries' frames only in whole stacks.
inline std::vector<std::string> sanitizer_environment() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"LSAN_OPTIONS=intercept_tls_get_addr=0:suppressions=" VELOSTEP_SOURCE_DIR "/tests/lsan.supp",
            std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":fast_unwind_on_malloc=0"};
}

// The same for a game mode, whose OpenGL driver stalls when every allocation is unwound in full:
// its leaks go unchecked in the child (the engine's own are checked in the GL tests' processes).
inline std::vector<std::string> game_mode_sanitizer_environment() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"};
}

// A shell command's standard output (its errors discarded).
inline std::string shell_output(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// Asks the window to close, as a window manager does when the user clicks its close button: the
// program closes it itself (destroying it from outside would leave it drawing into a lost window).
inline bool close_window(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
    XCloseDisplay(display);
    return sent;
}

// One icon of a window as its window manager reads it (_NET_WM_ICON): pixels as 0xAARRGGBB, rows top first.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// Every icon that the window offers; none when it has none or cannot be read.
inline std::vector<WindowIcon> window_icons(const std::string& window) {
    std::vector<WindowIcon> icons;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return icons;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, std::stoul(window), property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        data && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);  // Xlib hands 32-bit items as longs
        for (unsigned long at = 0; at + 2 <= count;) {
            const unsigned long width = static_cast<unsigned long>(values[at]) & 0xFFFFFFFFu;
            const unsigned long height = static_cast<unsigned long>(values[at + 1]) & 0xFFFFFFFFu;
            if (width == 0 || height == 0 || width > 1024 || height > 1024 || width * height > count - at - 2) break;
            WindowIcon icon{static_cast<int>(width), static_cast<int>(height), {}};
            for (unsigned long i = 0; i < width * height; ++i)
                icon.argb.push_back(static_cast<uint32_t>(values[at + 2 + i] & 0xFFFFFFFF));
            icons.push_back(std::move(icon));
            at += 2 + width * height;
        }
    }
    if (data) XFree(data);
    XCloseDisplay(display);
    return icons;
}

// Waits (up to `seconds`) for a shown window whose title is exactly `title`; its id, or "" when none came.
// A search that meets a window vanishing under it (an X error ends xdotool) is simply started again.
inline std::string wait_for_window(const std::string& title, int seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        const std::string id = shell_output("timeout " + std::to_string(std::max<long long>(left.count(), 1) / 1000.0) +
                                            " xdotool search --sync --onlyvisible --name '^" + title + "$' | head -1");
        if (!id.empty()) return id.substr(0, id.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return {};
}

// The window's picture (xwd, 24-bit TrueColor, 32 bits per pixel) as RGB; not ok when it cannot be taken.
inline extract::Image capture_window(const std::string& window, const std::filesystem::path& scratch) {
    extract::Image image;
    const std::string file = (scratch / "capture.xwd").string();
    if (std::system(("xwd -silent -id " + window + " > '" + file + "'").c_str()) != 0) return image;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return image;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(in);
    auto field = [&bytes](size_t index) {
        const uint8_t* p = bytes.data() + index * 4;
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    };
    if (bytes.size() < 100) return image;
    const uint32_t header = field(0), width = field(4), height = field(5), byte_order = field(7);
    const uint32_t bits = field(11), line = field(12), colours = field(19);
    const uint64_t start = uint64_t{header} + uint64_t{colours} * 12;
    if (bits != 32 || width == 0 || height == 0 || width > 8192 || height > 8192 || line < width * 4 ||
        start + uint64_t{line} * height > bytes.size()) {
        return image;
    }
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.channels = 3;
    image.pixels.reserve(size_t{width} * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = bytes.data() + start + uint64_t{y} * line + x * 4;
            const bool lsb = byte_order == 0;  // pixels as 0x00RRGGBB in the image's byte order
            image.pixels.push_back(lsb ? p[2] : p[1]);
            image.pixels.push_back(lsb ? p[1] : p[2]);
            image.pixels.push_back(lsb ? p[0] : p[3]);
        }
    }
    image.ok = true;
    return image;
}

// A stored reference picture: an 8-bit RGB PNG whose rows all use filter 0 (as the project's
// reference pictures are written), inflated by zlib. Not ok for anything else.
inline extract::Image read_reference_png(const std::vector<uint8_t>& bytes) {
    extract::Image image;
    auto be32 = [&bytes](size_t at) {
        return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    std::vector<uint8_t> compressed;
    uint32_t width = 0, height = 0;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = be32(at);
        if (length > bytes.size() - at - 12) return image;
        const std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
        const uint8_t* data = bytes.data() + at + 8;
        if (type == "IHDR" && length == 13) {
            width = be32(at + 8);
            height = be32(at + 12);
            if (data[8] != 8 || data[9] != 2 || width > 8192 || height > 8192) return image;
        }
        if (type == "IDAT") compressed.insert(compressed.end(), data, data + length);
        at += 12 + size_t{length};
    }
    std::vector<uint8_t> raw(size_t{height} * (size_t{width} * 3 + 1));
    uLongf raw_length = raw.size();
    if (width == 0 || uncompress(raw.data(), &raw_length, compressed.data(), compressed.size()) != Z_OK ||
        raw_length != raw.size()) {
        return image;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = raw.data() + size_t{y} * (size_t{width} * 3 + 1);
        if (row[0] != 0) return image;
        image.pixels.insert(image.pixels.end(), row + 1, row + 1 + size_t{width} * 3);
    }
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.channels = 3;
    image.ok = true;
    return image;
}

}  // namespace kro::test

/*
 * Drives the program under test and an X display for it. PrivateDisplay sends pointer, button and
 * key events through the XTest extension and reads the root window's pixels back. ProgramRun forks
 * a child that runs a program in a work folder, with extra environment and its output in a file.
 * Most input calls sync with the server and then sleep, so the program has time to read each event
 * before the next. Free helpers judge the pixels read and start the master double on the port it
 * reports.
 */
#include "app/ProgramRun.h"

#include "PasswordHasher.h"
#include "harness/EndWithParent.h"

#include <boost/filesystem/operations.hpp>
// Before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace program_test
{

namespace
{

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

// Fails loudly when the display cannot be opened, rather than leaving a null connection for later
// calls.
PrivateDisplay::PrivateDisplay() : display(XOpenDisplay(server.name().c_str()))
{
    if (!display)
        throw std::runtime_error("Cannot open display " + server.name());
}

PrivateDisplay::~PrivateDisplay()
{
    XCloseDisplay(display);
}

// The pointer goes to the corner first, so a motion reaches the program even when the target is
// where the pointer already is.
void PrivateDisplay::moveTo(int x, int y)
{
    XTestFakeMotionEvent(display, 0, 0, 0, 0);
    XSync(display, False);
    pause(150);
    XTestFakeMotionEvent(display, 0, x, y, 0);
    XSync(display, False);
    // A frame of the game's to read the motion before anything follows it: on
    // a loaded machine a frame can take long.
    pause(500);
}

// Unmaps each viewable top-level window and remembers it. Windows already hidden are not
// remembered, so showWindows maps back only what this hid.
void PrivateDisplay::hideWindows()
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
        {
            XUnmapWindow(display, children[i]);
            hidden.push_back(children[i]);
        }
    }
    if (children)
        XFree(children);
    XSync(display, False);
}

void PrivateDisplay::showWindows()
{
    for (unsigned long window : hidden)
        XMapWindow(display, window);
    hidden.clear();
    XSync(display, False);
}

// A 16 by 16 window takes the keyboard focus, so key events go there and not to the program.
// takeKeysBack destroys it and gives focus back to the pointer.
void PrivateDisplay::giveKeysElsewhere()
{
    elsewhere = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XMapWindow(display, elsewhere);
    XSync(display, False);
    XSetInputFocus(display, elsewhere, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

void PrivateDisplay::takeKeysBack()
{
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XDestroyWindow(display, elsewhere);
    elsewhere = 0;
    XSync(display, False);
}

void PrivateDisplay::moveBy(int dx, int dy)
{
    XTestFakeRelativeMotionEvent(display, dx, dy, 0);
    XSync(display, False);
}

// Moves the pointer at most 300 pixels per axis a step, then waits until the pointer is back at
// the screen's middle. For example, dx 700 goes as 300, 300 and 100. It returns false if one step
// waits more than 30 seconds, and the rest is not sent.
bool PrivateDisplay::turnBy(int dx, int dy)
{
    const int most = 300;
    const std::pair<int, int> centre{DisplayWidth(display, 0) / 2, DisplayHeight(display, 0) / 2};
    while (dx != 0 || dy != 0)
    {
        const int x = std::clamp(dx, -most, most);
        const int y = std::clamp(dy, -most, most);
        moveBy(x, y);
        dx -= x;
        dy -= y;
        // A frame of software rendering on a loaded machine can take seconds.
        if (!waitFor(30, [&] { return pointer() == centre; }, std::chrono::milliseconds(5)))
            return false;
    }
    return true;
}

std::pair<int, int> PrivateDisplay::pointer()
{
    int x = 0, y = 0, unused = 0;
    unsigned int mask = 0;
    Window root = 0, child = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &unused, &unused, &mask);
    return {x, y};
}

// Left button down, 100 ms, up, then 150 ms before anything follows.
void PrivateDisplay::pressButton()
{
    XTestFakeButtonEvent(display, 1, True, 0);
    XSync(display, False);
    pause(100);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    pause(150);
}

// Presses at the pointer's position, waits, then moves in five integer steps that end on the
// target. For example, from x 100 to 350 the steps are 150, 200, 250, 300 and 350. The button is
// released there.
void PrivateDisplay::dragTo(int x, int y)
{
    int fromX = 0, fromY = 0, unused = 0;
    unsigned int mask = 0;
    Window root = 0, child = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &fromX, &fromY, &unused, &unused, &mask);
    XTestFakeButtonEvent(display, 1, True, 0);
    XSync(display, False);
    pause(500);
    const int steps = 5;
    for (int step = 1; step <= steps; ++step)
    {
        XTestFakeMotionEvent(display, 0, fromX + (x - fromX) * step / steps, fromY + (y - fromY) * step / steps, 0);
        XSync(display, False);
        pause(200);
    }
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    pause(300);
}

void PrivateDisplay::pressKey(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, 0);
    XSync(display, False);
    pause(100);
    XTestFakeKeyEvent(display, code, False, 0);
    XSync(display, False);
    pause(100);
}

void PrivateDisplay::holdKey(unsigned long keysym, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, 0);
    XSync(display, False);
}

// Each character's key symbol is its ASCII code. When the key's first symbol differs, as 'a' does
// for 'A', Shift is held around the tap. A character that no key types throws.
void PrivateDisplay::typeText(const std::string& text)
{
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (char c : text)
    {
        // Printable ASCII characters are their own key symbols.
        const KeySym symbol = static_cast<unsigned char>(c);
        const KeyCode code = XKeysymToKeycode(display, symbol);
        if (code == 0)
            throw std::runtime_error(std::string("No key types ") + c);
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
        if (shifted)
            XTestFakeKeyEvent(display, shift, True, 0);
        tap(code);
        if (shifted)
            XTestFakeKeyEvent(display, shift, False, 0);
        XSync(display, False);
    }
    pause(100);
}

void PrivateDisplay::tapKey(unsigned long keysym, int times)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    for (int i = 0; i < times; ++i)
        tap(code);
    pause(100);
}

// Press and release go together, then one sync and a 40 ms pause.
void PrivateDisplay::tap(unsigned char code)
{
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XSync(display, False);
    pause(40);
}

namespace
{

// Reads the area once and gives each pixel's red, green and blue to the visitor, row by row. The
// channels come from bits 16 to 23, 8 to 15 and 0 to 7. A failed read throws.
template <class Visit>
void visitPixels(Display* display, int left, int top, int width, int height, Visit visit)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, width, height, AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("Cannot read the screen");
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            visit((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        }
    }
    XDestroyImage(image);
}

} // namespace

// Describes the focus window, the pointer and the window under it, and the modifier mask in hex.
// It also lists each key code held down, read as one bit per code from the 32-byte key map.
std::string PrivateDisplay::describeInput()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    Window root = 0, child = 0;
    int x = 0, y = 0, unused = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &unused, &unused, &mask);
    char keys[32] = {};
    XQueryKeymap(display, keys);
    std::ostringstream text;
    text << "focus " << (focus == PointerRoot ? "pointer root" : std::to_string(focus)) << ", pointer at " << x << ","
         << y << " over window " << child << ", modifiers " << std::hex << mask << ", keys down";
    for (int code = 0; code < 256; ++code)
        if (keys[code / 8] & (1 << (code % 8)))
            text << " " << std::dec << code;
    return text.str();
}

int PrivateDisplay::countRedPixels(int left, int top, int width, int height)
{
    int red = 0;
    visitPixels(display, left, top, width, height, [&](unsigned long r, unsigned long g, unsigned long b) {
        if (r > 150 && g < 80 && b < 80)
            ++red;
    });
    return red;
}

// The mean channel value, 0 to 255. For example, an area half white and half black gives 127.5.
double PrivateDisplay::brightness(int left, int top, int width, int height)
{
    double sum = 0;
    visitPixels(display, left, top, width, height,
                [&](unsigned long r, unsigned long g, unsigned long b) { sum += r + g + b; });
    return sum / (3.0 * width * height);
}

// Three bytes per pixel, red, green, blue, row after row, as the helpers below read them.
std::vector<unsigned char> PrivateDisplay::pixels(int left, int top, int width, int height)
{
    std::vector<unsigned char> found;
    visitPixels(display, left, top, width, height, [&](unsigned long r, unsigned long g, unsigned long b) {
        found.insert(found.end(), {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                   static_cast<unsigned char>(b)});
    });
    return found;
}

// Counts pixels with any channel more than 40 apart, over the shorter buffer's length only.
int changedPixels(const std::vector<unsigned char>& one, const std::vector<unsigned char>& other)
{
    int changed = 0;
    for (std::size_t i = 0; i + 2 < one.size() && i + 2 < other.size(); i += 3)
        for (std::size_t channel = 0; channel < 3; ++channel)
            if (std::abs(int(one[i + channel]) - int(other[i + channel])) > 40)
            {
                ++changed;
                break;
            }
    return changed;
}

// Counts runs of rows holding a light pixel, one whose channel sum passes 450. For example, rows
// light, light, dark, light give 2. Bytes that do not fill a row are ignored.
int textRows(const std::vector<unsigned char>& pixels, int width)
{
    const std::size_t rowBytes = std::size_t(width) * 3;
    int rows = 0;
    bool inRow = false;
    for (std::size_t start = 0; start + rowBytes <= pixels.size(); start += rowBytes)
    {
        bool light = false;
        for (std::size_t i = start; i < start + rowBytes && !light; i += 3)
            light = pixels[i] + pixels[i + 1] + pixels[i + 2] > 3 * 150;
        if (light && !inRow)
            ++rows;
        inRow = light;
    }
    return rows;
}

// The column halfway between the leftmost and rightmost light pixel, or -1 if none is light. For
// example, columns 10 and 31 give 20.
int textMiddleColumn(const std::vector<unsigned char>& pixels, int width)
{
    int first = -1, last = -1;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 3 * 150)
        {
            const int column = int(i / 3) % width;
            first = first < 0 ? column : std::min(first, column);
            last = std::max(last, column);
        }
    return first < 0 ? -1 : (first + last) / 2;
}

// Scores a cross-shaped glyph in a MARK_SIDE square. At each inner point it takes the darkest of
// the four pixels three away straight up, down, left and right, minus the lightest of the four
// three away diagonally. The best score wins and is never below 0. Pixels past the buffer read as
// 0.
int markContrast(const std::vector<unsigned char>& pixels)
{
    const auto light = [&](int x, int y) {
        const std::size_t at = (std::size_t(y) * MARK_SIDE + x) * 3;
        return at + 2 < pixels.size() ? (pixels[at] + pixels[at + 1] + pixels[at + 2]) / 3 : 0;
    };
    // The glyph is small and need not sit in the square's middle.
    const int arm = 3;
    int best = 0;
    for (int y = arm; y < MARK_SIDE - arm; ++y)
        for (int x = arm; x < MARK_SIDE - arm; ++x)
        {
            const int arms = std::min({light(x, y - arm), light(x, y + arm), light(x - arm, y), light(x + arm, y)});
            const int corners = std::max({light(x - arm, y - arm), light(x + arm, y - arm), light(x - arm, y + arm),
                                          light(x + arm, y + arm)});
            best = std::max(best, arms - corners);
        }
    return best;
}

// Returns everything from the start of the line holding the earliest sanitizer mark, or empty text
// when no mark is found.
std::string sanitizerReport(const std::string& output)
{
    std::size_t first = std::string::npos;
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "LeakSanitizer has encountered",
                             "Sanitizer:DEADLYSIGNAL", ": runtime error: "})
        first = std::min(first, output.find(mark));
    if (first == std::string::npos)
        return std::string();
    const std::size_t lineStart = output.rfind('\n', first);
    return output.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
}

ProgramRun::ProgramRun(const boost::filesystem::path& workFolder, const std::vector<std::string>& environment)
    : ProgramRun(OMBRIX_PROGRAM, {}, workFolder, environment, "console.txt")
{
}

// In the child: it ends with this process and runs in the work folder with the extra variables. It
// reads /dev/null and writes both output streams to the output file, taken relative to the work
// folder. Exit 126 means the folder could not be entered, 127 that exec failed.
ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                       const boost::filesystem::path& workFolder, const std::vector<std::string>& environment,
                       const std::string& outputFile)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t test = getpid();
    process = fork();
    if (process == 0)
    {
        harness::endWithParent(test);
        if (chdir(workFolder.c_str()) != 0)
            _exit(126);
        for (const std::string& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));
        const int input = open("/dev/null", O_RDONLY);
        dup2(input, STDIN_FILENO);
        const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (process < 0)
        throw std::runtime_error("Cannot start the program");
    output = boost::filesystem::path(outputFile).is_absolute() ? boost::filesystem::path(outputFile)
                                                                : workFolder / outputFile;
}

// A child still running is killed and reaped, so no process outlives the object.
ProgramRun::~ProgramRun()
{
    if (isRunning())
    {
        kill(process, SIGKILL);
        waitpid(process, &status, 0);
    }
}

// status stays -1 while the child runs. The first time the child is found ended, its status is
// kept and its output checked for a sanitizer report, so that check happens only once.
bool ProgramRun::isRunning()
{
    if (status != -1)
        return false;
    int result = 0;
    if (waitpid(process, &result, WNOHANG) == process)
    {
        status = result;
        checkOutput();
        return false;
    }
    return true;
}

void ProgramRun::checkOutput()
{
    const std::string report = sanitizerReport(readFile(output));
    if (!report.empty())
        ADD_FAILURE() << output.string() << " holds a sanitizer's report:\n" << report;
}

// Returns the exit code, or 128 plus the signal, so 143 for SIGTERM. It returns -1 if the child
// still runs after the given seconds.
int ProgramRun::waitForExit(double seconds)
{
    if (!waitFor(seconds, [this] { return !isRunning(); }))
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

void ProgramRun::terminate()
{
    kill(process, SIGTERM);
}

// A missing file reads as empty text.
std::string readFile(const boost::filesystem::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Starts the double on port 0 followed by the arguments, and reads the port it reports from its
// output. When that port is the game's probe port, the double is restarted until it gets another.
// It returns -1 if no port is reported within 30 seconds.
int startMasterDouble(std::unique_ptr<ProgramRun>& master, const std::vector<std::string>& arguments,
                      const boost::filesystem::path& folder, const std::string& outputFile,
                      const std::vector<std::string>& environment)
{
    // The port every copy of the game binds for a moment at start.
    const int probePort = 44555;
    const std::string listening = "TCP and UDP port ";
    const boost::filesystem::path output = folder / outputFile;
    for (;;)
    {
        master.reset();
        boost::filesystem::remove(output);
        std::vector<std::string> withPort = {"0"};
        withPort.insert(withPort.end(), arguments.begin(), arguments.end());
        master.reset(new ProgramRun(OMBRIX_MASTER_DOUBLE, withPort, folder, environment, outputFile));
        if (!waitFor(30, [&] { return readFile(output).find(listening) != std::string::npos; }))
            return -1;
        const std::string said = readFile(output);
        const int port = std::stoi(said.substr(said.find(listening) + listening.size()));
        if (port != probePort)
            return port;
    }
}

std::vector<Account> playerAccounts(const std::vector<std::string>& names, const std::string& password)
{
    std::vector<Account> accounts;
    for (const std::string& name : names)
        accounts.push_back({name, name + "@example.org", password});
    return accounts;
}

// One account per line: name, email and password hash, separated by tabs.
void writeAccounts(const boost::filesystem::path& store, const std::vector<Account>& accounts)
{
    std::ofstream file(store.string());
    for (const Account& account : accounts)
        file << account.name << '\t' << account.email << '\t'
             << master_server::PasswordHasher::hashNow(account.password) << '\n';
}

int startMasterOnAccounts(std::unique_ptr<ProgramRun>& master, const boost::filesystem::path& folder,
                          const std::vector<Account>& accounts, bool steamOnly)
{
    boost::filesystem::create_directories(folder);
    const boost::filesystem::path store = folder / "accounts.txt";
    writeAccounts(store, accounts);
    std::vector<std::string> arguments = {"127.0.0.1", store.string()};
    if (steamOnly)
        arguments.push_back("steam-only");
    return startMasterDouble(master, arguments, folder);
}

} // namespace program_test

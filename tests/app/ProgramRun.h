#pragma once

#include <memory>

// Runs the real program the way a player starts it: in a working folder with
// the game data beside it, on an X server of the test's own, and drives it
// with the X server's test extension (pointer and keys), as a player would.

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

#include <boost/filesystem/path.hpp>

#include "harness/XvfbServer.h"

typedef struct _XDisplay Display;

namespace program_test
{

// An Xvfb of its own: nothing else draws on it or takes its input.
class PrivateDisplay
{
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& name() const { return server.name(); }

    // The pointer goes to the point through the window's corner, so that the
    // input library's first motion starts from a known place.
    void moveTo(int x, int y);
    // A motion of the mouse by so many pixels, from wherever the pointer is.
    void moveBy(int dx, int dy);
    // In play the game holds the pointer at its window's centre, the screen's:
    // the mouse moved by so many pixels in moves that stay in the window, each
    // waited for until the game has brought the pointer back. False when it
    // never did.
    bool turnBy(int dx, int dy);
    // Where the pointer is on the screen: x, y.
    std::pair<int, int> pointer();
    // A click of the left button where the pointer is.
    void pressButton();
    // Holds the left button down from where the pointer is, moves it to the
    // point in a few steps and lets go there: a slider's thumb dragged.
    void dragTo(int x, int y);
    void pressKey(unsigned long keysym);
    // Presses a key, or lets it go: a key held while something else happens.
    void holdKey(unsigned long keysym, bool down);
    // Types printable ASCII text key by key, with shift where the text needs it.
    void typeText(const std::string& text);
    // A key pressed and let go that many times at typing speed: the input
    // library hands over every press of a frame, so none waits for a frame.
    void tapKey(unsigned long keysym, int times);

    // Red pixels (text in the error colour) inside the rectangle.
    int countRedPixels(int left, int top, int width, int height);
    // The mean of all colour channels inside the rectangle, 0 to 255.
    double brightness(int left, int top, int width, int height);
    // The area's pixels as red, green, blue bytes, for telling two pictures apart.
    std::vector<unsigned char> pixels(int left, int top, int width, int height);
    // Where the keys go and where the pointer is, as the X server sees it: for
    // telling why a key went unheard.
    std::string describeInput();
    // Takes the program's shown windows off this screen, and puts them back. A
    // game whose window is not shown goes on playing but draws nothing, which
    // leaves the processors to the copies a test looks at.
    void hideWindows();
    void showWindows();
    bool windowsHidden() const { return !hidden.empty(); }
    // A small window of another program, in the screen's top left corner,
    // takes the keys, as a click into it would; then it goes again, and the
    // keys follow the pointer once more.
    void giveKeysElsewhere();
    void takeKeysBack();

private:
    void tap(unsigned char code);

    harness::XvfbServer server;
    Display* display = nullptr;
    std::vector<unsigned long> hidden;
    unsigned long elsewhere = 0;
};

// The sanitizers' report in a program's output, from its first line; empty
// when there is none.
std::string sanitizerReport(const std::string& output);

// One run of a program in a folder, its output in a file there; killed if
// still running when dropped. A run that ends by itself with a sanitizer's
// report in its output fails the test that ran it, whatever its exit code.
class ProgramRun
{
public:
    // The game itself, its console in "console.txt".
    ProgramRun(const boost::filesystem::path& workFolder, const std::vector<std::string>& environment);
    ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
               const boost::filesystem::path& workFolder, const std::vector<std::string>& environment,
               const std::string& outputFile);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The exit code, or -1 while it still runs after the time.
    int waitForExit(double seconds);
    bool isRunning();
    void terminate();
    pid_t id() const { return process; }

private:
    void checkOutput();

    pid_t process = -1;
    int status = -1;
    boost::filesystem::path output;
};

// Waits until the condition holds or the time is over, asking again after
// each pause; the last answer.
template <class Condition>
bool waitFor(double seconds, Condition condition, std::chrono::milliseconds pause = std::chrono::milliseconds(100))
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        std::this_thread::sleep_for(pause);
    }
    return true;
}

std::string readFile(const boost::filesystem::path& path);

// Pixels (red, green, blue bytes) of two pictures of one area that differ
// clearly in some colour.
int changedPixels(const std::vector<unsigned char>& one, const std::vector<unsigned char>& other);
// Rows of text in a picture of the given width: runs of pixel rows that hold a
// light pixel, parted by rows that hold none.
int textRows(const std::vector<unsigned char>& pixels, int width);
// The column halfway between the first and the last that hold a light pixel;
// -1 where none does.
int textMiddleColumn(const std::vector<unsigned char>& pixels, int width);
// Where the crosshair is drawn: a square around the 1366 x 768 screen's centre.
const int MARK_LEFT = 671, MARK_TOP = 372, MARK_SIDE = 24;
// How clearly a "+" stands out in a picture of that square: its arms lighter
// than the corners between them; near 0 where no mark is drawn.
int markContrast(const std::vector<unsigned char>& pixels);

// The master-server double on a port the system picks, in the folder with its
// output in the file; arguments follow the port. A pick of the game's probe
// port would keep every copy from starting, so the double starts again then.
// Returns the port, or -1 when the double never said where it listens.
int startMasterDouble(std::unique_ptr<ProgramRun>& master, const std::vector<std::string>& arguments,
                      const boost::filesystem::path& folder, const std::string& outputFile = "master.txt",
                      const std::vector<std::string>& environment = {});

// An account of the double's store.
struct Account
{
    std::string name;
    std::string email;
    std::string password;
};

// The players' accounts, each with the e-mail "<name>@example.org" and the one password.
std::vector<Account> playerAccounts(const std::vector<std::string>& names, const std::string& password);

// The double's store: one line an account, its password hashed as the double keeps it.
void writeAccounts(const boost::filesystem::path& store, const std::vector<Account>& accounts);

// The double on a new store of these accounts, "accounts.txt" in the folder,
// started as startMasterDouble starts it; steamOnly admits Steam users alone.
int startMasterOnAccounts(std::unique_ptr<ProgramRun>& master, const boost::filesystem::path& folder,
                          const std::vector<Account>& accounts, bool steamOnly = false);

} // namespace program_test

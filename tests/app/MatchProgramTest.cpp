// Whole matches between copies of the real program on the test stage, one
// after another in one set of processes: the lobby, the selection, the stage,
// play by held keys, the end-game screen and the lobby again.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "app/HeldProcess.h"
#include "app/MatchFixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>


namespace match_program_test
{

using namespace match_test;
using program_test::HeldButton;
using program_test::HeldProcess;

const std::string THIRD_NAME = "third_player";
const std::string STATUE_STAGE = "Zz_Test_Watch";
// The Berserker's frenzy lasts 7 s; a full Spectrum's physical form lasts
// 40 s, while its energy of 100 drains at 2.5 a second.
const double FRENZY_SECONDS = 7;
const double PHYSICAL_FORM_SECONDS = 40;

enum class Kind
{
    Blind,
    Spectrum,
    Berserker,
    Statue
};

struct Row
{
    std::string name;
    Kind kind;
    std::string monsterButton;
    bool lifeMode;
    // Played before the third player joins: the one survivor's death ends it.
    bool killsEveryone;
};

// The mean of each colour over an area of the screen.
struct Colour
{
    double red = 0, green = 0, blue = 0;
};

Colour meanColour(Player& player, const Rectangle& area)
{
    const std::vector<unsigned char> pixels = player.pixels(area);
    Colour mean;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
    {
        mean.red += pixels[i];
        mean.green += pixels[i + 1];
        mean.blue += pixels[i + 2];
    }
    const double count = double(pixels.size() / 3);
    mean.red /= count;
    mean.green /= count;
    mean.blue /= count;
    return mean;
}

// Near the view's top right corner, where the Spectrum's full-energy view
// glows warm and its ghost view stays pale blue.
const Rectangle VIEW_CORNER{1180, 60, 40, 40};
// Beside the cross hair, where the ghost's pale blue shows whether full or not.
const Rectangle VIEW_MIDDLE{583, 284, 80, 80};

// On the play stage the host's survivor stands a cell ahead of the third
// player's, in the middle of the third's view: its back fills the upper band
// at its shoulders and the lower band at its waist. Crouched, the figure leaves
// the upper band and still fills the lower; lying on the floor, it leaves both.
const Rectangle FIGURE_UPPER{643, 330, 80, 150};
const Rectangle FIGURE_LOWER{643, 590, 80, 60};
// The survivor's own view, from the lane's floor ahead up to the exit.
const Rectangle OWN_VIEW{383, 192, 600, 384};

struct FigureView
{
    std::vector<unsigned char> upper;
    std::vector<unsigned char> lower;
};

FigureView figureSeenBy(Player& player)
{
    return FigureView{player.pixels(FIGURE_UPPER), player.pixels(FIGURE_LOWER)};
}

// Hardly anything moved by more than a shade: the same thing is seen there.
bool mostlyAlike(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after)
{
    return movedShare(before, after) < 0.1;
}

// Crouched, the eyes go down by 0.7 m: about half the survivor's own view
// changes by more than a shade, where a view that stays changes nowhere.
bool ownViewLowered(const std::vector<unsigned char>& standing, const std::vector<unsigned char>& now)
{
    return movedShare(standing, now) > 0.25;
}

bool crouchedIn(const FigureView& standing, const FigureView& now)
{
    return mostlyDiffer(standing.upper, now.upper) && mostlyAlike(standing.lower, now.lower);
}

bool lyingIn(const FigureView& standing, const FigureView& now)
{
    return mostlyDiffer(standing.upper, now.upper) && mostlyDiffer(standing.lower, now.lower);
}

// The Statue's player sees in green while it arms traps, in amber while it
// seeks and in red as the destroyer. The seeker's amber and the destroyer's red
// tint every pixel; the trapper's view leaves the floor and walls green, while
// the aimed trap and the clones show orange or brown in it.
enum class StatueView
{
    Trapper,
    Seeker,
    Destroyer
};

StatueView statueViewOf(Player& player)
{
    const std::vector<unsigned char> pixels = player.pixels({100, 150, 1166, 500});
    std::size_t green = 0;
    double red = 0, greenSum = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
    {
        green += pixels[i + 1] > pixels[i] + 2;
        red += pixels[i];
        greenSum += pixels[i + 1];
    }
    if (green * 10 > pixels.size() / 3)
        return StatueView::Trapper;
    return greenSum > red * 0.6 ? StatueView::Seeker : StatueView::Destroyer;
}

// Where a game's view turns by the mouse's motion: every pixel of motion
// turns the view by the same angle, so the sum of the motions so far tells
// where the view looks.
class Look
{
public:
    explicit Look(Player& player) : player(player) {}

    void to(int right, int down)
    {
        EXPECT_TRUE(player.display.turnBy(right - x, down - y)) << "the pointer was not held";
        x = right;
        y = down;
    }
    int right() const { return x; }
    int down() const { return y; }

private:
    Player& player;
    int x = 0;
    int y = 0;
};

// The moment a copy's own survivor dies its view floods red, for a fifth of a
// second only: a thread of its own watches a patch of that copy's screen for it.
class DeathWatch
{
public:
    explicit DeathWatch(const std::string& displayName) : watcher([this, displayName] { watch(displayName); }) {}
    ~DeathWatch()
    {
        stopped = true;
        watcher.join();
    }
    DeathWatch(const DeathWatch&) = delete;
    DeathWatch& operator=(const DeathWatch&) = delete;

    bool seen() const { return dead; }

private:
    void watch(const std::string& displayName)
    {
        Display* display = XOpenDisplay(displayName.c_str());
        if (!display)
            return;
        const int size = 40;
        while (!stopped && !dead)
        {
            XImage* image = XGetImage(display, DefaultRootWindow(display), 600, 300, size, size, AllPlanes, ZPixmap);
            int red = 0;
            for (int y = 0; image && y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    if (((pixel >> 16) & 0xff) > 80 && ((pixel >> 8) & 0xff) < 35 && (pixel & 0xff) < 35)
                        ++red;
                }
            if (image)
                XDestroyImage(image);
            dead = red > size * size * 9 / 10;
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        XCloseDisplay(display);
    }

    std::atomic<bool> stopped{false};
    std::atomic<bool> dead{false};
    std::thread watcher;
};

// How far the door on the play stage stands turned about its hinge, in
// degrees, as each copy's log tells it when the stage is taken down. Closed it
// faces along the lane, turned 90 degrees.
const double DOOR_CLOSED_DEGREES = 90;
const std::string PLAY_DOOR = "door_00";

std::size_t logSize(const Player& copy)
{
    return readFile(copy.work / "Ombrix.log").size();
}

// A stage's objects are numbered from 0 in the order of their names in its
// scene, every game alike.
int sceneObjectId(const std::string& stage, const std::string& object)
{
    std::istringstream scene(
        readFile(fs::path(OMBRIX_TEST_GAME_DATA) / "Resources" / "Scenes" / "Stages" / (stage + ".scene")));
    std::vector<std::string> names;
    std::string word;
    while (scene >> word)
        if (word == "object" && scene >> word)
            names.push_back(word);
    std::sort(names.begin(), names.end());
    const auto found = std::find(names.begin(), names.end(), object);
    return found == names.end() ? -1 : int(found - names.begin());
}

// Only what the log says after `from`: the game since.
bool lastDoorTurn(const Player& copy, std::size_t from, double& degrees)
{
    const std::string log = readFile(copy.work / "Ombrix.log");
    const std::string start = "Stage " + PLAY_STAGE + " ends with object " +
                              std::to_string(sceneObjectId(PLAY_STAGE, PLAY_DOOR)) + " moved to ";
    const std::size_t at = log.rfind(start);
    if (at == std::string::npos || at < from)
        return false;
    std::istringstream line(log.substr(at + start.size(), log.find('\n', at) - at - start.size()));
    std::string turned;
    double x = 0, y = 0, z = 0, w = 0, qx = 0, qy = 0, qz = 0;
    line >> x >> y >> z >> turned >> w >> qx >> qy >> qz;
    if (!line)
        return false;
    // q and -q are the same turn: with w kept positive the angle about the
    // vertical lies within a half turn either way.
    if (w < 0)
    {
        w = -w;
        qy = -qy;
    }
    degrees = 2 * std::atan2(qy, w) * 180 / M_PI;
    return true;
}

class MatchProgramTest : public MatchFixture
{
protected:
    void playEscapesThroughTheDoorAndAKill();
    void escapeThroughTheDoor(Player& player, const std::string& row);
    void hangWhileWalking(Player& player);
    void playRow(const Row& row);
    void huntTheVictim(const Row& row, const std::function<bool()>& done);
    void crouchAndStandUp(const Row& row, const FigureView& standing);
    void expectTheBodyLying(const Row& row, const FigureView& standing);
    bool walkAndStrike(const Row& row, const std::function<bool()>& done, const std::function<bool()>& giveUp);
    bool spectrumIsPhysical();
    bool spectrumIsGhost();
    bool spectrumTakesPhysicalForm(const std::string& row);
    bool berserkerInFrenzy();
    bool berserkerEntersFrenzy(const std::string& row);
    void hang(double seconds);
    bool chargeInFrenzy(const std::function<bool()>& done);
    bool statueArmsEveryTrap(const std::string& row, Look& look);
    void statueStrikes(const Row& row, const std::function<bool()>& done);
    void choose(Player& player, const std::string& button, int row, const std::string& name);
    double pushTheDoorBeside(Player& player, Look& look, const std::string& row);
    std::map<Player*, std::size_t> logSizes() const;
    void expectTheDoorAlikeOnEveryCopy(const std::map<Player*, std::size_t>& logsBefore);

    Player& third() { return *others.front(); }
};


// The host's survivor stands nearest the exit with the joiner's monster
// beside it, which walks up to it and kills it. Without the third player that
// was everyone. With it, the third player's survivor, which waited behind the
// host's, then walks over the body into the exit and escapes; in life mode the
// lives spare the game from ending at the death, and the host's survivor comes
// back and follows it into the exit.
void MatchProgramTest::playRow(const Row& row)
{
    ASSERT_NO_FATAL_FAILURE(choose(*host, "Char0Button", 0, row.name));
    if (!row.killsEveryone)
    {
        ASSERT_NO_FATAL_FAILURE(choose(third(), "Char1Button", 2, row.name));
    }
    ASSERT_NO_FATAL_FAILURE(choose(*joiner, row.monsterButton, 1, row.name));
    keepScreenshots(row.name + "-chosen");
    ASSERT_NO_FATAL_FAILURE(startTheGame(row.name));

    const int ending = row.killsEveryone ? 0 : 1;
    const std::string ended = "ended: " + std::to_string(ending);
    const int endingsBefore = masterCount(ended);
    const auto over = [&] { return masterCount(ended) > endingsBefore; };
    // During the hunt only the monster's view and the victim's death are
    // looked at.
    if (row.killsEveryone)
    {
        LookAway away({host.get()});
        huntTheVictim(row, over);
    }
    else
    {
        // On the play stage the third player watches the host's survivor
        // crouch, stand up and, in the normal mode, lie where it fell; in the
        // life mode it comes back at once.
        const bool watched = stage == PLAY_STAGE && !row.lifeMode;
        const FigureView standing = figureSeenBy(third());
        if (watched)
        {
            ASSERT_NO_FATAL_FAILURE(crouchAndStandUp(row, standing));
        }
        {
            LookAway away({&third()});
            DeathWatch death(host->display.name());
            huntTheVictim(row, [&] { return death.seen(); });
        }
        keepScreenshots(row.name + "-killed");
        if (watched)
            expectTheBodyLying(row, standing);
        // The monster steps back out of the lane while the survivors walk on.
        const bool escaped = waitFor(PLAY_SECONDS, [&] {
            HeldKey first(host->display.name(), XK_w);
            HeldKey second(third().display.name(), XK_w);
            HeldKey back(joiner->display.name(), XK_s);
            return waitFor(1.0, over);
        });
        if (!escaped)
            keepScreenshots(row.name + "-not-out");
    }
    ASSERT_NO_FATAL_FAILURE(finishTheGame(row.name, ending, endingsBefore));
    // Plain UDP copies keep no statistics files.
    EXPECT_EQ(0, statsFiles());
}

// A player picks a character; the host's lobby shows it in that player's row.
// On a loaded machine a click can go astray: the choice is made again.
void MatchProgramTest::choose(Player& player, const std::string& button, int row, const std::string& name)
{
    const Rectangle rowPicture = at("Lobby.layout", "Player" + std::to_string(row) + "Imagebox");
    const std::vector<unsigned char> before = host->pixels(rowPicture);
    const Rectangle choice = at("_CharacterSelection.layout", button);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        player.click(at("Lobby.layout", "ChooseCharacterButton"));
        if (waitFor(ANSWER_SECONDS, [&] { return player.showsCharacterSelection(button); }))
            player.click(choice);
        if (waitFor(20, [&] { return host->pixels(rowPicture) != before; }))
            return;
        player.keepScreenshot(picture() + name + "-choice-" + std::to_string(attempt) + "-" + part(&player) + ".png");
    }
    FAIL() << button << " not taken" << host->console() << player.console();
}

// While the crouch key is held the host's survivor is lower on the third
// player's screen, and the host's own view, from the eyes that go down with
// it, changes; let go, it stands as before.
void MatchProgramTest::crouchAndStandUp(const Row& row, const FigureView& standing)
{
    // The players' list held up at the start lies over the host's view until
    // its copy reads the tab key's release: the view is taken once the list
    // is gone and the view stays as it is.
    std::vector<unsigned char> ownStanding = host->pixels(OWN_VIEW);
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] {
        const std::vector<unsigned char> now = host->pixels(OWN_VIEW);
        const bool steady = !showsPlayersList(*host) && mostlyAlike(ownStanding, now);
        ownStanding = now;
        return steady;
    }, std::chrono::milliseconds(500))) << host->console();
    host->keepScreenshot(picture() + row.name + "-standing-host.png");
    third().keepScreenshot(picture() + row.name + "-standing-player2.png");
    {
        HeldKey crouch(host->display.name(), XK_Control_L);
        const bool lower = waitFor(ANSWER_SECONDS, [&] { return crouchedIn(standing, figureSeenBy(third())); });
        third().keepScreenshot(picture() + row.name + "-crouched-player2.png");
        EXPECT_TRUE(lower) << third().console();
        const bool ownLower =
            waitFor(ANSWER_SECONDS, [&] { return ownViewLowered(ownStanding, host->pixels(OWN_VIEW)); });
        host->keepScreenshot(picture() + row.name + "-crouched-host.png");
        EXPECT_TRUE(ownLower) << host->console();
    }
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] {
        const FigureView now = figureSeenBy(third());
        return mostlyAlike(standing.upper, now.upper) && mostlyAlike(standing.lower, now.lower);
    })) << third().console();
}

// Once killed, the host's survivor falls and lies on the floor: from the
// third player's place it is gone from where it stood, down to its waist.
void MatchProgramTest::expectTheBodyLying(const Row& row, const FigureView& standing)
{
    const bool lying = waitFor(ANSWER_SECONDS, [&] { return lyingIn(standing, figureSeenBy(third())); });
    third().keepScreenshot(picture() + row.name + "-body-player2.png");
    EXPECT_TRUE(lying) << third().console();
}

// The monster walks at its victim in short steps and strikes after each, once
// its attack has cooled down: a strike that comes too soon is lost, and a
// monster that walks on meanwhile slides past its victim. The Spectrum
// strikes only in its physical form, the Berserker only in its frenzy.
void MatchProgramTest::huntTheVictim(const Row& row, const std::function<bool()>& done)
{
    if (row.kind == Kind::Spectrum)
    {
        // The physical form lasts while its energy does; on a slow machine it
        // can end before a strike lands, and the Spectrum fills up and turns again.
        for (int form = 0; form < 3; ++form)
        {
            ASSERT_TRUE(spectrumTakesPhysicalForm(row.name)) << joiner->console();
            // The frame out of a hang longer than the physical form drains no
            // more of it than the world moves the Spectrum in that frame: the
            // pictures, asked for after the hang, wait for frames drawn since.
            if (form == 0 && !row.lifeMode)
            {
                hang(PHYSICAL_FORM_SECONDS + 1);
                joiner->keepScreenshot(picture() + row.name + "-hung.png");
                joiner->keepScreenshot(picture() + row.name + "-hung.png");
                EXPECT_TRUE(spectrumIsPhysical()) << "the hang ended the physical form";
            }
            if (walkAndStrike(row, done, [&] { return spectrumIsGhost(); }))
                return;
        }
        keepScreenshots(row.name + "-stuck");
        FAIL() << "the Spectrum's strikes never landed" << masterOutput() << host->console() << joiner->console();
    }
    if (row.kind == Kind::Berserker)
    {
        // A frenzy that ends before a strike lands is started again once the
        // energy is back.
        for (int frenzy = 0; frenzy < 3; ++frenzy)
        {
            ASSERT_TRUE(berserkerEntersFrenzy(row.name)) << joiner->console();
            // The frame out of a hang longer than the frenzy spends no more of
            // it than the world moves the Berserker in that frame: the
            // frenzy goes on and still kills. A frenzy that ends ends with a
            // teleport away from the victim.
            const bool hung = frenzy == 0 && !row.lifeMode;
            if (hung)
                hang(FRENZY_SECONDS + 1);
            const bool reached = chargeInFrenzy(done);
            keepScreenshots(row.name + "-playing");
            EXPECT_TRUE(reached || !hung) << "the hang ended the frenzy";
            if (reached)
                return;
        }
        keepScreenshots(row.name + "-stuck");
        FAIL() << "the Berserker's strikes never landed" << masterOutput() << host->console() << joiner->console();
    }
    if (row.kind == Kind::Statue)
        return statueStrikes(row, done);
    const bool reached = walkAndStrike(row, done, [] { return false; });
    if (!reached)
        keepScreenshots(row.name + "-stuck");
    EXPECT_TRUE(reached) << masterOutput() << host->console() << joiner->console();
}

// Short steps at the victim, a strike after each, until done; false when the
// time runs out or the monster can strike no more.
bool MatchProgramTest::walkAndStrike(const Row& row, const std::function<bool()>& done,
                                     const std::function<bool()>& giveUp)
{
    bool pictured = false;
    bool gaveUp = false;
    const bool reached = waitFor(PLAY_SECONDS, [&] {
        {
            HeldKey forward(joiner->display.name(), XK_w);
            if (waitFor(0.15, done))
                return true;
        }
        joiner->display.pressButton();
        if (!pictured)
            keepScreenshots(row.name + "-playing");
        pictured = true;
        if (waitFor(1.0, done))
            return true;
        gaveUp = giveUp();
        return gaveUp;
    });
    return reached && !gaveUp;
}

// A Spectrum starts as a ghost with no energy. Its ghost views are pale
// blue; when the energy is full the view glows warm at the edges, and the
// transform key then makes it solid, under the monster's own reddened view.
bool MatchProgramTest::spectrumIsPhysical()
{
    const Colour middle = meanColour(*joiner, VIEW_MIDDLE);
    return middle.red > middle.blue + 10;
}

// Only the ghost's view is pale blue.
bool MatchProgramTest::spectrumIsGhost()
{
    const Colour middle = meanColour(*joiner, VIEW_MIDDLE);
    return middle.blue > middle.red + 10;
}

// The transform key turns a full ghost physical and a physical Spectrum back
// into a ghost: it is pressed only while the full view shows, once for each
// time it shows, and the test waits for that view to pass. Should it pass
// without the physical form, the test waits for the next full view.
bool MatchProgramTest::spectrumTakesPhysicalForm(const std::string& row)
{
    const auto physical = [&] { return spectrumIsPhysical(); };
    // The ghost's pale blue keeps red at under two thirds of blue however
    // bright the scene; the warm glow lifts red near blue even over a lit wall.
    const auto full = [&] {
        const Colour corner = meanColour(*joiner, VIEW_CORNER);
        return corner.red > corner.blue * 0.8 && !physical();
    };
    for (int hint = 0; hint < 3 && !physical(); ++hint)
    {
        // The energy fills in 50 s.
        if (!waitFor(90, full))
        {
            joiner->keepScreenshot(picture() + row + "-not-full.png");
            break;
        }
        joiner->keepScreenshot(picture() + row + "-energy-full.png");
        joiner->display.pressKey(XK_e);
        waitFor(ANSWER_SECONDS, [&] { return !full(); });
    }
    joiner->keepScreenshot(picture() + row + "-physical.png");
    return physical();
}

// The Berserker's frenzy turns its view a hard red.
bool MatchProgramTest::berserkerInFrenzy()
{
    const Colour middle = meanColour(*joiner, VIEW_MIDDLE);
    return middle.red > 40 && middle.green < middle.red * 0.3;
}

// The Berserker stalks up to its victim in short steps while the survivors in
// its sight fill its energy; its view warms meanwhile. Once full, the
// transform key starts its frenzy.
bool MatchProgramTest::berserkerEntersFrenzy(const std::string& row)
{
    const bool entered = waitFor(90, [&] {
        {
            HeldKey forward(joiner->display.name(), XK_w);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        joiner->display.pressKey(XK_e);
        return waitFor(1.0, [&] { return berserkerInFrenzy(); });
    });
    joiner->keepScreenshot(picture() + row + "-frenzy.png");
    return entered;
}

// The monster's player's machine hangs for so long, as a loaded one can.
void MatchProgramTest::hang(double seconds)
{
    HeldProcess held(joiner->run->id());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// In its frenzy the Berserker runs straight at its victim, which stops it
// face to face, and strikes all the way; the strikes that come before the
// attack has cooled down are lost. True once done; false when the frenzy ends
// first.
bool MatchProgramTest::chargeInFrenzy(const std::function<bool()>& done)
{
    HeldKey forward(joiner->display.name(), XK_w);
    return waitFor(PLAY_SECONDS, [&] {
        joiner->display.pressButton();
        return waitFor(0.2, done) || !berserkerInFrenzy();
    }) && done();
}

// On its test stage the Statue stands inside two rings of 16 traps each, of
// which the game makes half armable. Its view looks down at the inner ring's
// tops and sweeps across them in steps, arming whatever it aims at, then
// across the outer ring's, and again, until the sixteenth armed trap turns it
// into the seeker. The pointer's motion is counted: 16 pixels turn the view
// 5.7 degrees, and 400 turn it 143 degrees, past the rings' ends at 120.
bool MatchProgramTest::statueArmsEveryTrap(const std::string& row, Look& look)
{
    const int INNER_RING_DOWN = 176; // 63 degrees
    const int OUTER_RING_DOWN = 144; // 52 degrees
    const int SWEEP_END = 400;
    const int STEP = 16;
    const auto seeking = [&] { return statueViewOf(*joiner) == StatueView::Seeker; };
    if (!waitFor(ANSWER_SECONDS, [&] { return statueViewOf(*joiner) == StatueView::Trapper; }))
        return false;
    joiner->keepScreenshot(picture() + row + "-trapper.png");
    for (int sweep = 0; sweep < 4 && !seeking(); ++sweep)
    {
        const int direction = sweep % 2 == 0 ? 1 : -1;
        look.to(-direction * SWEEP_END, sweep % 2 == 0 ? INNER_RING_DOWN : OUTER_RING_DOWN);
        for (int step = 0; look.right() * direction < SWEEP_END && !seeking(); ++step)
        {
            look.to(look.right() + direction * STEP, look.down());
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            joiner->display.pressButton();
            if (step % 10 == 5)
                joiner->keepScreenshot(picture() + row + "-sweep-" + std::to_string(sweep) + "-" +
                                       std::to_string(step) + ".png");
        }
    }
    joiner->keepScreenshot(picture() + row + "-seeker.png");
    return waitFor(5, seeking);
}

// Once seeking, the Statue looks back at its victim two units ahead, slightly
// down; with the victim in sight it becomes the destroyer two seconds later,
// and strikes over the rings until the victim dies.
void MatchProgramTest::statueStrikes(const Row& row, const std::function<bool()>& done)
{
    const int TOWARDS_THE_VICTIM = 56; // 20 degrees down
    Look look(*joiner);
    ASSERT_TRUE(statueArmsEveryTrap(row.name, look)) << joiner->console();
    look.to(0, TOWARDS_THE_VICTIM);
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return statueViewOf(*joiner) == StatueView::Destroyer; }))
        << joiner->console();
    joiner->keepScreenshot(picture() + row.name + "-destroyer.png");
    const bool reached = waitFor(PLAY_SECONDS, [&] {
        joiner->display.pressButton();
        return waitFor(0.5, done);
    });
    keepScreenshots(row.name + "-playing");
    EXPECT_TRUE(reached) << masterOutput() << host->console() << joiner->console();
}

// The Blind, the Spectrum and the Berserker in the normal mode, then each again
// in life mode, one game after another in the same copies.
// The first game, before the third player joins, ends with the monster
// killing everyone.
TEST_F(MatchProgramTest, BlindSpectrumAndBerserkerInTurn)
{
    ASSERT_NO_FATAL_FAILURE(hostSession());
    ASSERT_NO_FATAL_FAILURE(chooseTheTestStage());
    ASSERT_NO_FATAL_FAILURE(joinSession());
    ASSERT_NO_FATAL_FAILURE(playRow({"blind", Kind::Blind, "Monster1Button", false, true}));

    others.emplace_back();
    ASSERT_NO_FATAL_FAILURE(joinAs(others.back(), THIRD_NAME, "third", 2));
    const std::vector<Row> rows = {{"spectrum", Kind::Spectrum, "Monster0Button", false, false},
                                   {"berserker", Kind::Berserker, "Monster2Button", false, false},
                                   {"life-blind", Kind::Blind, "Monster1Button", true, false},
                                   {"life-spectrum", Kind::Spectrum, "Monster0Button", true, false},
                                   {"life-berserker", Kind::Berserker, "Monster2Button", true, false}};
    bool lifeMode = false;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.lifeMode && !lifeMode)
        {
            // Life mode with two lives: the one death leaves a life.
            ASSERT_NO_FATAL_FAILURE(chooseLobbySetting("GameModeCombobox", XK_Down));
            ASSERT_NO_FATAL_FAILURE(chooseLobbySetting("NumberOfLivesCombobox", XK_Down));
            keepScreenshots("life-mode-lobby");
            lifeMode = true;
        }
        ASSERT_NO_FATAL_FAILURE(playRow(row));
    }
}

// The player's machine hangs for a few seconds while the forward key is held
// down, and runs on for a moment after. The frame that comes out of the hang
// walks the character on by no more than one frame may, not by the whole hang:
// the joiner's Blind, a few metres from the host's survivor, stays short of it,
// where its strikes still reach; a walk of the whole hang would carry it
// through the survivor and past.
void MatchProgramTest::hangWhileWalking(Player& player)
{
    HeldKey forward(player.display.name(), XK_w);
    // Seen down by a frame or more before the hang: the character walks.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    {
        HeldProcess hang(player.run->id());
        std::this_thread::sleep_for(std::chrono::seconds(3));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// The view turns 0.005 radians a unit of motion, and the mouse's usual
// sensitivity makes a pixel 1.25 units: 251 pixels turn it a right angle.
const int RIGHT_ANGLE = 251;

// Survivor 0, on the play stage, turns to the door beside it, walks up
// against it and pushes it as a player does: the use key held on it, walking
// on and turning the view towards its hinge, which pushes it open into the
// room behind; then lets go and faces that room again. The seconds it held on.
double MatchProgramTest::pushTheDoorBeside(Player& player, Look& look, const std::string& row)
{
    const int TURN_STEP = 26;
    const int STEPS = 8;
    look.to(RIGHT_ANGLE, 0);
    // Up against it: a closed door stops a survivor walking into it.
    {
        HeldKey forward(player.display.name(), XK_w);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    player.keepScreenshot(picture() + row + "-door-closed-" + part(&player) + ".png");
    const auto start = std::chrono::steady_clock::now();
    {
        HeldButton grab(player.display.name());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int step = 0; step < STEPS; ++step)
        {
            HeldKey on(player.display.name(), XK_w);
            look.to(look.right() - TURN_STEP, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    player.keepScreenshot(picture() + row + "-door-opened-" + part(&player) + ".png");
    look.to(RIGHT_ANGLE, 0);
    player.keepScreenshot(picture() + row + "-door-through-" + part(&player) + ".png");
    return seconds;
}

// Each copy's log as it stands before a game.
std::map<Player*, std::size_t> MatchProgramTest::logSizes() const
{
    std::map<Player*, std::size_t> sizes;
    for (Player* copy : copies())
        sizes[copy] = logSize(*copy);
    return sizes;
}

// Once the stage is down, every copy left the door at the same angle.
void MatchProgramTest::expectTheDoorAlikeOnEveryCopy(const std::map<Player*, std::size_t>& logsBefore)
{
    const double MOST_APART = 3;
    std::vector<double> turns;
    for (Player* copy : copies())
    {
        double degrees = 0;
        EXPECT_TRUE(lastDoorTurn(*copy, logsBefore.at(copy), degrees)) << part(copy) << copy->console();
        std::cout << "\nThe door rests open " << std::fabs(degrees - DOOR_CLOSED_DEGREES) << " degrees on the "
                  << part(copy) << "'s copy" << std::endl;
        turns.push_back(degrees);
    }
    for (double turn : turns)
        EXPECT_NEAR(turns.front(), turn, MOST_APART);
}

// Three games in a row on the test stage. First the host's survivor opens the
// door beside it by hand and escapes through the room behind; then the
// joiner's Blind walks up to the host's survivor and kills it in the lane;
// then the roles turn, and the joiner's survivor goes through the door and
// escapes the same way. The room's exit can be reached only through the door,
// so each escape shows that its player got through.
void MatchProgramTest::playEscapesThroughTheDoorAndAKill()
{
    ASSERT_NO_FATAL_FAILURE(hostSession());
    ASSERT_NO_FATAL_FAILURE(chooseTheTestStage());
    ASSERT_NO_FATAL_FAILURE(joinSession());

    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*host, "Char0Button", 0));
    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*joiner, "Monster1Button", 1));
    host->keepScreenshot(picture() + "door-host-lobby-chosen.png");
    ASSERT_NO_FATAL_FAILURE(escapeThroughTheDoor(*host, "door"));
    if (overSteam)
    {
        // The survivor's copy counts its win once; the test stage has no
        // achievement of its own, so each win on it counts as a stage won.
        EXPECT_EQ(1, storedInt(HOST_NAME, "games_won"));
        EXPECT_EQ(1, storedInt(HOST_NAME, "stages_won"));
        EXPECT_EQ(0u, storedStats(HOST_NAME).count("achievement " + PLAY_STAGE));
        EXPECT_EQ(0, storedInt(JOINER_NAME, "games_won"));
    }

    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*host, "Char0Button", 0));
    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*joiner, "Monster1Button", 1));
    ASSERT_NO_FATAL_FAILURE(startTheGame("kill"));
    const int killsBefore = masterCount("ended: 0");
    ASSERT_NO_FATAL_FAILURE(hangWhileWalking(*joiner));
    walkUntil(*joiner, "kill", true, [&] { return masterCount("ended: 0") > killsBefore; });
    ASSERT_NO_FATAL_FAILURE(finishTheGame("kill", 0, killsBefore));
    if (overSteam)
    {
        // The killer's copy counts the kill and its win once; the victim's
        // copy counts nothing more.
        EXPECT_EQ(1, storedInt(JOINER_NAME, "survivors_killed"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "characters_killed"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "games_won"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "stages_won"));
        EXPECT_EQ(1, storedInt(HOST_NAME, "games_won"));
        EXPECT_EQ(0, storedInt(HOST_NAME, "survivors_killed"));
    }

    // The host gives up survivor 0 first, for the joiner to take it.
    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*host, "Monster1Button", 0));
    ASSERT_NO_FATAL_FAILURE(chooseCharacter(*joiner, "Char0Button", 1));
    ASSERT_NO_FATAL_FAILURE(escapeThroughTheDoor(*joiner, "escape"));
    if (overSteam)
    {
        // The survivor's copy counts its win once; the kills stay as they were.
        EXPECT_EQ(2, storedInt(JOINER_NAME, "games_won"));
        EXPECT_EQ(2, storedInt(JOINER_NAME, "stages_won"));
        EXPECT_EQ(1, storedInt(JOINER_NAME, "survivors_killed"));
        EXPECT_EQ(1, storedInt(HOST_NAME, "games_won"));
        EXPECT_EQ(0, storedInt(HOST_NAME, "survivors_killed"));
    }
}

// The player's survivor 0 opens the door beside it, walks through into the
// room behind and on into its exit; once the stage is down every copy left
// the door at the same angle. The exit is the room's corner in line with the
// lane. The push leaves the survivor wherever the door took it: in the
// doorway against the open door, along which a walk ahead slides it into the
// room and on into the exit, or further in, from where the walk ahead ends at
// the far wall beside the exit and a step to the right takes it in. A trap
// stands against the room's wall on the right just behind the door: the
// survivor steps right only once it has walked on for a while. A loaded
// machine runs the world slower than the clock, so a push of so many seconds
// may leave the door too narrow to pass: the survivor then pushes again, as a
// player would.
void MatchProgramTest::escapeThroughTheDoor(Player& player, const std::string& row)
{
    const int PUSHES = 4;
    const std::map<Player*, std::size_t> logsBefore = logSizes();
    ASSERT_NO_FATAL_FAILURE(startTheGame(row));
    const int escapesBefore = masterCount("ended: 1");
    const auto escaped = [&] { return masterCount("ended: 1") > escapesBefore; };
    Look look(player);
    const auto walk = [&](int direction, double seconds) {
        look.to(direction, 0);
        HeldKey forward(player.display.name(), XK_w);
        return waitFor(seconds, escaped);
    };
    double held = 0;
    int pushes = 0;
    while (!escaped() && pushes < PUSHES)
    {
        held += pushTheDoorBeside(player, look, row);
        ++pushes;
        waitFor(ANSWER_SECONDS / 2, [&] { return walk(RIGHT_ANGLE, 4.0) || walk(2 * RIGHT_ANGLE, 1.0); });
    }
    std::cout << "\nThe door was pushed " << pushes << " times, held for " << held << " s in all" << std::endl;
    if (!escaped())
        player.keepScreenshot(picture() + row + "-stuck-" + part(&player) + ".png");
    ASSERT_NO_FATAL_FAILURE(finishTheGame(row, 1, escapesBefore));
    expectTheDoorAlikeOnEveryCopy(logsBefore);
}

// The Statue on its own stage, in the normal mode and then in life mode: it
// arms the traps around it, seeks, becomes the destroyer and kills the host's
// survivor, and the third player's survivor escapes.
TEST_F(MatchProgramTest, TheStatueArmsItsTrapsSeeksAndDestroysInBothModes)
{
    stage = STATUE_STAGE;
    ASSERT_NO_FATAL_FAILURE(hostSession());
    ASSERT_NO_FATAL_FAILURE(chooseTheTestStage());
    ASSERT_NO_FATAL_FAILURE(joinSession());
    others.emplace_back();
    ASSERT_NO_FATAL_FAILURE(joinAs(others.back(), THIRD_NAME, "third", 2));
    ASSERT_NO_FATAL_FAILURE(playRow({"statue", Kind::Statue, "Monster3Button", false, false}));
    ASSERT_NO_FATAL_FAILURE(chooseLobbySetting("GameModeCombobox", XK_Down));
    ASSERT_NO_FATAL_FAILURE(chooseLobbySetting("NumberOfLivesCombobox", XK_Down));
    ASSERT_NO_FATAL_FAILURE(playRow({"life-statue", Kind::Statue, "Monster3Button", true, false}));
}

class MatchOverSteamTest : public MatchProgramTest
{
protected:
    MatchOverSteamTest()
    {
        overSteam = true;
        fs::create_directories(steamFolder());
    }
};

// The same with the copies reaching each other only through the Steam
// stand-in, whose stored statistics tell who was awarded what.
TEST_F(MatchOverSteamTest, EscapesThroughTheDoorAndAKillWithTheirAwards)
{
    ASSERT_NO_FATAL_FAILURE(playEscapesThroughTheDoorAndAKill());
    // Both back in their lobbies, the copies are ended from outside.
    for (Player* copy : copies())
        expectCleanExit(*copy);
}

} // namespace match_program_test

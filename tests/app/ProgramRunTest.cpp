// A program run whose output holds a sanitizer's report fails its test, even
// when the program still returns 0; ordinary output does not.

#include <ostream>
#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "app/ProgramRun.h"

namespace fs = boost::filesystem;
using program_test::ProgramRun;

namespace
{

// One output for the shell to print, with its name and whether it holds a sanitizer's report.
struct Output
{
    // Becomes the test's name through the generator below, so it must stay a valid identifier.
    const char* name;
    const char* text;
    bool report;
};

// Google Test prints a parameter through this; only the name is shown, never the multi-line text.
void PrintTo(const Output& output, std::ostream* out)
{
    *out << output.name;
}

class ProgramRunReportTest : public ::testing::TestWithParam<Output>
{
protected:
    void TearDown() override { fs::remove_all(folder); }
    // unique_path turns each "%" into a random hex digit, so parallel runs get separate folders.
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-run-%%%%-%%%%");
};

TEST_P(ProgramRunReportTest, AReportInTheOutputFailsTheRunsTest)
{
    fs::create_directories(folder);
    const auto run = [&] {
        // The text is passed as "$0", and printf '%s' writes it unchanged; exit 0 leaves the
        // report as the only possible failure.
        ProgramRun printer("/bin/sh", {"-c", std::string("printf '%s' \"$0\"; exit 0"), GetParam().text}, folder, {},
                           "output.txt");
        EXPECT_EQ(0, printer.waitForExit(30));
    };
    // EXPECT_NONFATAL_FAILURE wants exactly one nonfatal failure whose message contains the
    // phrase.
    if (GetParam().report)
        EXPECT_NONFATAL_FAILURE(run(), "holds a sanitizer's report");
    else
        run();
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ProgramRunReportTest,
    ::testing::Values(
        Output{"Leak",
               "Ready\n==12==ERROR: LeakSanitizer: detected memory leaks\n\nDirect leak of 8 byte(s) in 1 object(s)\n",
               true},
        Output{"UndefinedBehaviour", "game/rules/Stage.cpp:12:5: runtime error: signed integer overflow\n", true},
        Output{"AddressError", "==7==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\n", true},
        Output{"TracerFailure", "==9==LeakSanitizer has encountered a fatal error.\n", true},
        Output{"Plain", "\nID: 0 - Stage: Black Lake Woods\nOmbrix closed due to an error!\n", false},
        Output{"Empty", "", false}),
    [](const ::testing::TestParamInfo<Output>& info) { return std::string(info.param.name); });

} // namespace

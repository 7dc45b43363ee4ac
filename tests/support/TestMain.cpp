/*
 * Runs the GoogleTest suite without a display and keeps the runner's reports readable. main fixes
 * SDL's video driver in the environment, then wraps GoogleTest's default printer in a listener
 * that passes its events on to it. Results of assertions can arrive while a ConsoleCapture has
 * standard output redirected, so that one event pauses the capture around the report. The link
 * between the two is the static ConsoleCapture::active, which is null when nothing is being
 * captured.
 */
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

using testsupport::ConsoleCapture;

// Hands the runner's reports to the real standard output, also while a
// test captures the game's console.
class UncapturedPrinter : public ::testing::EmptyTestEventListener {
  public:
    explicit UncapturedPrinter(::testing::TestEventListener* inner) : inner(inner) {}

    void OnTestProgramStart(const ::testing::UnitTest& u) override { inner->OnTestProgramStart(u); }
    void OnTestIterationStart(const ::testing::UnitTest& u, int i) override {
        inner->OnTestIterationStart(u, i);
    }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest& u) override {
        inner->OnEnvironmentsSetUpStart(u);
    }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& u) override {
        inner->OnEnvironmentsSetUpEnd(u);
    }
    void OnTestSuiteStart(const ::testing::TestSuite& s) override { inner->OnTestSuiteStart(s); }
    void OnTestStart(const ::testing::TestInfo& t) override { inner->OnTestStart(t); }
    void OnTestPartResult(const ::testing::TestPartResult& r) override {
        // A failed assertion reports in mid-test, when a capture may be in force. Without the
        // pause the report would land in the capture file and turn up in the text the test
        // compares.
        ConsoleCapture* capture = ConsoleCapture::active;
        if (capture != nullptr) {
            capture->pause();
        }
        inner->OnTestPartResult(r);
        if (capture != nullptr) {
            capture->resume();
        }
    }
    void OnTestEnd(const ::testing::TestInfo& t) override { inner->OnTestEnd(t); }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override { inner->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest& u) override {
        inner->OnEnvironmentsTearDownStart(u);
    }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest& u) override {
        inner->OnEnvironmentsTearDownEnd(u);
    }
    void OnTestIterationEnd(const ::testing::UnitTest& u, int i) override {
        inner->OnTestIterationEnd(u, i);
    }
    void OnTestProgramEnd(const ::testing::UnitTest& u) override { inner->OnTestProgramEnd(u); }

  private:
    std::unique_ptr<::testing::TestEventListener> inner;
};

}  // namespace

// Every test runs headless: the dummy video driver is chosen here, never
// left to the environment (without a display SDL would fall back to a
// text-mode driver).
int main(int argc, char** argv) {
    // The 1 overwrites a value already set. This has to happen before a test calls SDL_Init, which
    // reads the variable.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    ::testing::InitGoogleTest(&argc, argv);
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // Release gives up GoogleTest's ownership of the default printer, so the wrapper's unique_ptr
    // can own it. Append then hands the wrapper to GoogleTest, which deletes it. Without Release,
    // results would be printed twice.
    listeners.Append(new UncapturedPrinter(listeners.Release(listeners.default_result_printer())));
    return RUN_ALL_TESTS();
}

// The end of every Noterix test program, while Qt is still whole.

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

// Windows closed by a test are deleted later, by the event loop; the last
// test's are still waiting when the tests end. Left to the process's exit,
// Qt 6.8 deletes them from its own static destructors, after the platform
// plugin they ask to remove their window has gone: a crash after every test
// passed. So they are deleted here, after the last test and before main
// returns, as the program itself does before its application ends.
class DeleteWhatTestsLeftToDeleteLater : public ::testing::Environment {
public:
    void TearDown() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new DeleteWhatTestsLeftToDeleteLater);

} // namespace

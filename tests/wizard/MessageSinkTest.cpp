// Message boxes suppressed by the command line: their text goes to a sink, the answer is the
// box's default button.

#include "ui/Application.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
TEST(MessageSinkTest, TextGoesToTheSinkAndTheDefaultButtonAnswers) {
    std::vector<std::string> texts;
    Application.MessageSink = [&texts](const std::string& Text) { texts.push_back(Text); };
    const struct {
        UINT Flags;
        int Answer;
    } cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY}, // no third button: the first
    };
    for (const auto& c : cases)
        EXPECT_EQ(Application.ShowMessage("question", c.Flags), c.Answer) << c.Flags;
    Application.ShowException(std::runtime_error("Cannot open file \"x\"."));
    Application.MessageSink = nullptr;
    std::vector<std::string> expected(std::size(cases), "question");
    expected.push_back("Cannot open file \"x\".");
    EXPECT_EQ(texts, expected);
}
} // namespace

// The questions of DEL, COPY, MOVE, DATE and TIME: the question on DOS standard output and the answer from
// DOS standard input (the session keyboard, or the file or pipe it was redirected from).
#pragma once

#include <string>

namespace shell {

// Whether a question can be answered: nobody answers one from the keyboard that is not shown, so
// with standard output redirected (as in "del *.* | sort > nul") only a redirected input answers.
bool QuestionCanBeAnswered();

// An answer line. A redirected answer is shown after the question, as DOS shows one typed; the line
// ends. False at the end of the input or after Ctrl+C.
bool ReadAnswerLine(std::string& line);

// Asks `question` until the answer begins with Y or N (any case). A question that cannot be answered,
// the end of the input and Ctrl+C are a no.
bool AskYesNo(const std::string& question);

// COPY's "Overwrite PATH (Yes/No/All)?", answered with one key: Y, N or A in any case (other keys are
// not taken). The end of the input is a no, Ctrl+C cancels the command.
enum class OverwriteAnswer { Yes, No, All, Cancel };
OverwriteAnswer AskOverwrite(const std::string& path);

// DEL /P's "PATH,    Delete (Y/N)?", answered with one key: Y or N in any case (other keys are not
// taken). A question that cannot be answered and the end of the input are a no, Ctrl+C cancels.
enum class YesNoKey { Yes, No, Cancel };
YesNoKey AskYesNoKey(const std::string& question);

}  // namespace shell

/*
 * Drives a DesktopHost through its numbered actions, whose text arguments pack several fields into
 * one string, and checks the files, returned strings, log lines and answers that result.
 * actionString returns its result directly; results of the two void entries arrive at the
 * HostChannel answer handler, which the fixture points at a list of (result, data, action). A
 * dialog takes its button from the queue of prepared answers first, then from a presenter if one
 * is set, and otherwise uses the first button. The HostMail tests work on the mail composer
 * without a host.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostMail.h"
#include "support/SavedEnvironment.h"
#include "support/TestSupport.h"

namespace {

using ve::DesktopHost;
using ve::HostChannel;
using Answer = std::tuple<int, std::string, int>;
namespace fs = std::filesystem;

// Keeps every folder the host writes to under the test's temporary folder, and replaces the URL
// opener with one that records the address, so that running the tests starts no browser.
class DesktopHostTest : public vt::EngineTest {
protected:
    DesktopHostTest() {
        out = temp.path() + "out/";
        host.setOutputFolder(out);
        host.setWritableFolder(temp.path() + "data");
        host.setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        HostChannel::setAnswerHandler([this](int result, const std::string& data, int action) {
            answers.emplace_back(result, data, action);
        });
    }

    DesktopHost host;
    std::string out;
    std::vector<std::string> opened;
    std::vector<Answer> answers;
};

TEST_F(DesktopHostTest, EMailIsWrittenAsAnEmlFileWithItsAttachment) {
    std::string photo = temp.write("photos/look.jpg", "hello");
    // The fields are recipient, subject, body and attachment path, separated by bars, so the body
    // can hold line breaks of its own. The whole file is compared with a stored fixture, so any
    // change to the mail layout has to change that fixture too.
    host.actionVoid(2, "kid@example.org|Velmora Dream!|Look at this!\n\nBye|" + photo);
    EXPECT_EQ(vt::readFile(out + "outbox/mail-001.eml"), vt::readFile(vt::fixturePath("host/share.eml")));

    // The feedback mail has two fields; a second mail never overwrites the first.
    host.actionVoid(2, "help@example.org|Feedback V1.0");
    std::string second = vt::readFile(out + "outbox/mail-002.eml");
    EXPECT_NE(second.find("To: help@example.org\r\nSubject: Feedback V1.0\r\n"), std::string::npos);
    // With no attachment field the mail stays a single part.
    EXPECT_EQ(second.find("multipart"), std::string::npos);
}

TEST_F(DesktopHostTest, EMailWithAnUnreadableAttachmentIsSentWithoutIt) {
    // An empty recipient is written as an undisclosed list, and the missing picture costs only the
    // attachment: the mail is still written and the log says why.
    host.actionVoid(2, "|Subject||" + temp.path() + "missing.jpg");
    std::string mail = vt::readFile(out + "outbox/mail-001.eml");
    EXPECT_NE(mail.find("To: undisclosed-recipients:;\r\n"), std::string::npos);
    EXPECT_EQ(mail.find("attachment"), std::string::npos);
    EXPECT_TRUE(logs.contains("cannot be read"));
}

TEST(HostMail, HeadersCannotBeInjectedAndNonAsciiSubjectsAreEncodedWords) {
    // The carriage return and the line feed in the address each become a space, so "Bcc:" stays
    // text inside the To line and does not start a header. The crown in the subject is given as
    // raw UTF-8 bytes.
    ve::HostMail mail =
        ve::HostMail::fromArgument("a@example.org\r\nBcc: x@example.org|Krone \xF0\x9F\x91\x91|b");
    // The time of 0 makes the Date header a fixed one, the first second of 1970, so the text can
    // be compared on any day.
    std::string text = mail.compose(0, 1, "");
    EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
    EXPECT_NE(text.find("To: a@example.org  Bcc: x@example.org\r\n"), std::string::npos);
    EXPECT_NE(text.find("Subject: =?UTF-8?B?" + ve::encodeBase64("Krone \xF0\x9F\x91\x91") + "?=\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"), std::string::npos);
}

TEST(HostMail, QuotedPrintableKeepsLinesShortAndEncodesWhatMailWouldMangle) {
    // A space is encoded only where it ends a line or the text, since mail transport may strip it
    // there; the space-free rest stays readable apart from "=" and the non-ASCII bytes. The line
    // break itself is kept.
    EXPECT_EQ(ve::mailQuotedPrintable("a=b \r\nc\xC3\xA9 "), "a=3Db=20\r\nc=C3=A9=20");
    std::string encoded = ve::mailQuotedPrintable(std::string(100, 'x'));
    // An encoded line may be 76 characters long including the "=" that marks a soft break, so 100
    // letters split into 75 and 25.
    EXPECT_EQ(encoded, std::string(75, 'x') + "=\r\n" + std::string(25, 'x'));
}

TEST_F(DesktopHostTest, AlbumFolderIsCreatedUnderTheOutputFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"Velmora", out + "album/Velmora/"},
        {"a/b", out + "album/ab/"},
        {"..", out + "album/"},
        {"", out + "album/"},
    };
    // Slashes are dropped from the name, so "a/b" becomes the one folder "ab". A name of ".." or
    // an empty one falls back to the album folder itself, so the result stays inside it.
    for (const auto& [name, folder] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(host.actionString(5, name), folder);
        EXPECT_TRUE(fs::is_directory(folder));
    }
}

// The pictures folder as `xdg-user-dir PICTURES` names it, under a home of the test's own.
TEST_F(DesktopHostTest, PicturesFolderFollowsTheDesktopsUserDirs) {
    vt::SavedEnvironment environment({"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"});
    const std::string home = temp.path() + "home";
    struct Case {
        std::string configHome; // "" unset
        std::string dirsLine;   // "" no user-dirs.dirs
        std::string expected;
    };
    const Case cases[] = {
        {"", "", home + "/Pictures/"},
        {"", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", home + "/Bilder/"},
        {"", "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos/"},
        {"", "XDG_PICTURES_DIR=\"$HOME/\"", home + "/"},              // switched off: the home itself
        {"", "XDG_PICTURES_DIR=\"relative/x\"", home + "/Pictures/"}, // not valid there
        {temp.path() + "config", "XDG_PICTURES_DIR=\"$HOME/Images\"", home + "/Images/"},
    };
    vt::SavedEnvironment::set("HOME", home.c_str());
    // Cleared so that a value from the machine running the test cannot decide the result; the
    // folder has to come from the user-dirs file or the default.
    vt::SavedEnvironment::set("XDG_PICTURES_DIR", nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Both places are emptied for each case, or a user-dirs file written by an earlier case
        // would answer for a later one.
        fs::remove_all(home);
        fs::remove_all(temp.path() + "config");
        // Without XDG_CONFIG_HOME the file is looked for under .config in the home folder.
        std::string config = c.configHome.empty() ? home + "/.config" : c.configHome;
        vt::SavedEnvironment::set("XDG_CONFIG_HOME", c.configHome.empty() ? nullptr : c.configHome.c_str());
        // temp.write takes a path relative to the temporary folder, so that prefix is cut off
        // first. The line under test comes after a comment and another folder's entry, so the
        // reader has to pick out the right key.
        if (!c.dirsLine.empty())
            temp.write((config + "/user-dirs.dirs").substr(temp.path().size()),
                       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" + c.dirsLine +
                           "\n");
        EXPECT_EQ(DesktopHost::userPicturesFolder(), c.expected);
    }
}

// --album (and the tour) put the album where they say, with a window or without.
TEST_F(DesktopHostTest, AnAlbumFolderOverridesBothDefaults) {
    host.setPicturesFolder(temp.path() + "pictures");
    host.setAlbumFolder(temp.path() + "chosen");
    EXPECT_EQ(host.actionString(5, "Velmora"), temp.path() + "chosen/Velmora/");
    // An empty name lifts the override. The album then goes back under the output folder, although
    // a pictures folder is set as well.
    host.setAlbumFolder("");
    EXPECT_EQ(host.actionString(5, "Velmora"), out + "album/Velmora/");
}

TEST_F(DesktopHostTest, SharedPhotoIsCopiedIntoTheSharedFolder) {
    std::string photo = temp.write("shot.png", "picture bytes");
    host.actionVoid(8, "page-id|" + photo + "|my look");
    // The same file name shared again gets "-2" before its suffix, so the first copy stays. The
    // fields around the path may be empty.
    host.actionVoid(8, "|" + photo + "|");
    EXPECT_EQ(vt::readFile(out + "shared/shot.png"), "picture bytes");
    EXPECT_EQ(vt::readFile(out + "shared/shot-2.png"), "picture bytes");

    host.actionVoid(8, "|" + temp.path() + "gone.png|");
    EXPECT_TRUE(logs.contains("gone.png\" cannot be read"));
}

TEST_F(DesktopHostTest, HeadlessDialogsAreAnsweredFromTheQueueElseWithTheFirstButton) {
    struct Case {
        int action;
        std::string argument;
        std::vector<int> queued;
        Answer expected;
        size_t left; // answers still queued afterwards
    };
    const Case cases[] = {
        {3, "Title|Leave?", {}, {1, "1", 3}, 0},
        {3, "Leave?", {2}, {2, "2", 3}, 0},
        {27, "T|Reset?|Yes|No|Later", {3}, {3, "3", 27}, 0},
        {27, "|Full!|Yes", {2}, {1, "1", 27}, 0},           // no second button: the first one
        {7, "Please enter your Age.", {2}, {1, "1", 7}, 1}, // a message asks nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        answers.clear();
        // A new host for each case starts with an empty queue, so the count left over belongs to
        // this case alone.
        DesktopHost fresh;
        for (int button : c.queued) fresh.queueDialogAnswer(button);
        // The 5656 does not come back: an answer carries only the button, the same number as text,
        // and the action that asked.
        fresh.actionVoidCallback(c.action, 5656, c.argument);
        EXPECT_EQ(answers, std::vector<Answer>{c.expected});
        EXPECT_EQ(fresh.getQueuedDialogAnswers(), c.left);
    }
    EXPECT_TRUE(logs.contains("dialog has no button 2"));
}

TEST_F(DesktopHostTest, LeavingTheGameIsAnsweredOnlyWhenThePlayerLeaves) {
    // Button 2 means staying: it is used up by the first request and produces no answer. The
    // second request finds the queue empty and takes the first button, which is reported as
    // leaving.
    host.queueDialogAnswer(2);
    host.actionVoid(16, "");
    EXPECT_TRUE(answers.empty());
    host.actionVoid(16, "");
    EXPECT_EQ(answers, std::vector<Answer>{Answer(1, "1", 16)});
}

TEST_F(DesktopHostTest, APresenterShowsUnansweredDialogsAndTheirAnswerComesLater) {
    std::vector<ve::HostDialog> shown;
    std::vector<std::function<void(int)>> pending;
    // The presenter only stores the answer function, so a dialog stays open until the test calls
    // that function with a button number, counted from 1.
    host.setDialogPresenter([&](const ve::HostDialog& dialog, std::function<void(int)> answer) {
        shown.push_back(dialog);
        pending.push_back(std::move(answer));
    });
    host.actionVoidCallback(27, 5656, "Reset?|Are you sure?|YES|NO");
    // The argument is empty, so the host supplies the text of this question itself.
    host.actionVoid(16, "");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Are you sure?");
    EXPECT_EQ(shown[0].labelOf(2), "NO");
    EXPECT_EQ(shown[1].text, "Leave the game?");
    EXPECT_TRUE(answers.empty()); // nothing until the player clicks
    pending[0](2);
    pending[1](2); // stay: no answer
    EXPECT_EQ(answers, std::vector<Answer>{Answer(2, "2", 27)});
    pending.clear();
    // A script's answer still comes first, at once.
    host.queueDialogAnswer(1);
    host.actionVoidCallback(3, 1, "Leave?");
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(answers.back(), Answer(1, "1", 3));
}

TEST_F(DesktopHostTest, TheAlbumListenerHearsOfPicturesThatExist) {
    std::vector<std::string> heard;
    // The listener is told of a picture only if the file is there, so the second request below,
    // for a missing one, adds nothing.
    host.setAlbumListener([&heard](const std::string& path) { heard.push_back(path); });
    const std::string picture = temp.write("photo.png", "picture bytes");
    host.actionVoid(17, picture);
    host.actionVoid(17, temp.path() + "missing.png");
    EXPECT_EQ(heard, std::vector<std::string>{picture});
}

TEST_F(DesktopHostTest, SimulatedBannerFollowsShowHideAndTheAdsOption) {
    EXPECT_EQ(host.actionString(36, ""), "N");
    // Showing turns the answers of both 36 and 57 to "Y", and hiding turns 57 back to "N". With
    // ads switched off the same show request leaves 57 at "N", and 102 answers "0,0" in place of
    // "728,90".
    host.actionVoid(12, "5,-2,-1,0,0,ca-unit,0,0");
    EXPECT_EQ(host.actionString(36, ""), "Y");
    EXPECT_EQ(host.actionString(57, ""), "Y");
    EXPECT_EQ(host.actionString(102, "5"), "728,90");
    host.actionVoid(13, "");
    EXPECT_EQ(host.actionString(57, ""), "N");

    host.setAdsVisible(false);
    host.actionVoid(12, "5,-2,-1,0,0,ca-unit,0,0");
    EXPECT_EQ(host.actionString(57, ""), "N");
    EXPECT_EQ(host.actionString(102, "5"), "0,0");
}

TEST_F(DesktopHostTest, StringRequestsGetDesktopAnswers) {
    const std::pair<int, std::string> cases[] = {
        {33, "Desktop"}, {78, "Desktop"}, {64, "Y"}, {104, "Y"},
        {32, "0"},       {93, "0"},       {79, "1"}, {40, temp.path() + "data/tmp/"},
        {999, ""},
    };
    for (const auto& [action, answer] : cases) {
        SCOPED_TRACE(action);
        EXPECT_EQ(host.actionString(action, ""), answer);
    }
    // Asking for the folder also creates it, so the caller can write there straight away.
    EXPECT_TRUE(fs::is_directory(temp.path() + "data/tmp/"));
    EXPECT_TRUE(logs.contains("no answer for action 999"));
    std::string uptime = host.actionString(80, "");
    EXPECT_FALSE(uptime.empty());
    // The value differs from run to run, so only its form is checked: digits and nothing else.
    EXPECT_EQ(uptime.find_first_not_of("0123456789"), std::string::npos);

    // A fixed answer takes the place of the built-in one, which was "1" in the table above.
    host.setFixedAnswer(79, "0");
    EXPECT_EQ(host.actionString(79, ""), "0");
}

TEST_F(DesktopHostTest, FolderListingNamesTheFilesWithTheSuffix) {
    temp.write("pics/b.png", "");
    temp.write("pics/a.png", "");
    temp.write("pics/c.jpg", "");
    temp.write("pics/.hidden.png", "");
    // Writing this file makes a folder whose own name ends in the suffix; the listing must leave
    // it out because it is not a file.
    temp.write("pics/sub.png/inner.png", "");
    // The names come sorted, not in the order written, and each is followed by a bar, the last one
    // too. The hidden file is skipped.
    EXPECT_EQ(host.actionString(28, temp.path() + "pics|.png"), "a.png|b.png|");
    EXPECT_EQ(host.actionString(28, temp.path() + "none|.png"), "");
}

TEST_F(DesktopHostTest, LinksOpenOnlyWhenAskedForAndOnlyWebAddresses) {
    host.actionVoid(1, "https://example.org/velmora");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(logs.contains("not opened; --open-urls opens it"));

    host.setOpenUrls(true);
    host.actionVoid(1, "https://example.org/velmora");
    host.actionVoid(1, "file:///etc/passwd");
    // The address contains a comma itself, so it cannot simply end at the next one: the closing
    // ",1" is cut off and "a=1,2" stays whole.
    host.actionVoid(23, ",,https://store.example.org/app?a=1,2,1");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/velmora",
                                                "https://store.example.org/app?a=1,2"}));
    EXPECT_TRUE(logs.contains("is not a web address"));
}

TEST_F(DesktopHostTest, EveryRequestIsLoggedAndMissingServicesAnswerNotAvailable) {
    host.actionVoid(43, "gender,girl");
    EXPECT_TRUE(logs.contains("action 43 umengEvent \"gender,girl\""));
    host.actionVoidCallback(30, 7, "||0|0|0|0|0|OPEN_ALBUM,1");
    host.actionVoidCallback(90, 0, "video.mp4||0,0,10,10|0,0,10,10");
    // A service the desktop lacks still answers, with result 0 and no data, so a caller waiting
    // for the callback is not left hanging.
    EXPECT_EQ(answers, (std::vector<Answer>{{0, "", 30}, {0, "", 90}}));
}

TEST_F(DesktopHostTest, MoreGamesPanelReportsItsEventsOnceAsked) {
    host.actionVoid(25, "app,https://store.example.org/maker");
    EXPECT_TRUE(answers.empty());
    // The panel's events are reported only after this request. The earlier opening gave none,
    // while the same one repeated gives 68 and then 69.
    host.actionVoid(89, "");
    host.actionVoid(25, "app,https://store.example.org/maker");
    EXPECT_EQ(answers, (std::vector<Answer>{{0, "", 68}, {0, "", 69}}));
}

} // namespace

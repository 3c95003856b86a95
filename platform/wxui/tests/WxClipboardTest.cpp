// The toolkit's clipboard under the virtual X server: what the program puts
// comes back format by format, and a fresh copy replaces the old one whole;
// asking which formats it holds, as the menus do on every idle pass, never
// holds back a dialog's own input.
#include "ClipboardFormats.h"
#include "WxClipboard.h"
#include "ToolkitStartedTest.h"
#include "WxToolkit.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class WxClipboardTest : public ToolkitStartedTest {};

// A 2 x 1 24-bit DIB (each row padded to 4 bytes).
ClipboardData::Bytes SmallDib() {
    ClipboardData::Bytes dib(40, 0);
    dib[0] = 40;
    dib[4] = 2;   // width
    dib[8] = 1;   // height
    dib[12] = 1;  // planes
    dib[14] = 24; // bits
    const std::uint8_t pixels[] = {0, 0, 255, 0, 255, 0, 0, 0};
    dib.insert(dib.end(), std::begin(pixels), std::end(pixels));
    return dib;
}

}  // namespace

TEST_F(WxClipboardTest, EveryFormatComesBackAndANewCopyReplacesTheOld) {
    WxClipboard clipboard;
    ASSERT_TRUE(clipboard.CanOpen());
    const UINT nReport = ZelRegisterClipboardFormat(kReportObjectClipboardFormat);
    ClipboardData data;
    data.Set(nReport, {0, 1, 2, 0, 255});
    data.SetText("Region\tRevenue\r\nNord \xc3\xa9t\xc3\xa9\t1\r\n");
    data.Set(CF_DIB, SmallDib());
    ASSERT_TRUE(clipboard.Put(data));

    ClipboardData::Bytes bytes;
    ASSERT_TRUE(clipboard.Take(nReport, bytes));
    EXPECT_EQ(bytes, (ClipboardData::Bytes{0, 1, 2, 0, 255}));
    ASSERT_TRUE(clipboard.Take(CF_TEXT, bytes));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), data.GetText());
    ASSERT_TRUE(clipboard.Take(CF_DIB, bytes));
    EXPECT_EQ(bytes, SmallDib());
    const std::vector<UINT> formats = clipboard.GetAvailableFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), nReport), formats.end());

    ClipboardData text;
    text.SetText("only text");
    ASSERT_TRUE(clipboard.Put(text));
    EXPECT_FALSE(clipboard.IsFormatAvailable(nReport));
    EXPECT_FALSE(clipboard.IsFormatAvailable(CF_DIB));
    ClipboardData all;
    ASSERT_TRUE(clipboard.TakeAll(all));
    EXPECT_EQ(all.GetText(), "only text");
    EXPECT_TRUE(clipboard.Empty());
    EXPECT_FALSE(clipboard.IsFormatAvailable(CF_TEXT));
}

namespace {

// The first shown toolkit dialog that test(dialog) takes.
GtkWidget* ShownDialog(bool (*test)(GtkWidget*)) {
    GtkWidget* pFound = nullptr;
    GList* pWindows = gtk_window_list_toplevels();
    for (GList* pItem = pWindows; pItem != nullptr && pFound == nullptr; pItem = pItem->next) {
        auto* pWidget = static_cast<GtkWidget*>(pItem->data);
        if (GTK_IS_DIALOG(pWidget) && gtk_widget_get_mapped(pWidget) && test(pWidget)) pFound = pWidget;
    }
    g_list_free(pWindows);
    return pFound;
}

bool IsChooser(GtkWidget* pWidget) { return GTK_IS_FILE_CHOOSER_DIALOG(pWidget); }
bool IsQuestion(GtkWidget* pWidget) { return GTK_IS_MESSAGE_DIALOG(pWidget); }

// Return pressed on a toolkit dialog as a user does, once it has the keys
// (with no window manager on the virtual server, focusing it does what a
// click on it would).
void PressReturnOn(GtkWidget* pDialog) {
    gdk_window_focus(gtk_widget_get_window(pDialog), GDK_CURRENT_TIME);
    wxUIActionSimulator user;
    user.Char(WXK_RETURN);
}

// Another program that holds the clipboard and never answers what it
// holds (one that hangs): a connection of its own to the X server.
class SilentClipboardOwner {
public:
    SilentClipboardOwner() {
        m_pDisplay = XOpenDisplay(nullptr);
        if (m_pDisplay == nullptr) return;
        m_window = XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(m_pDisplay, "CLIPBOARD", False);
        XSetSelectionOwner(m_pDisplay, clipboard, m_window, CurrentTime);
        m_bOwner = XGetSelectionOwner(m_pDisplay, clipboard) == m_window;
        XSync(m_pDisplay, False);
    }
    ~SilentClipboardOwner() {
        if (m_pDisplay != nullptr) XCloseDisplay(m_pDisplay);
    }
    SilentClipboardOwner(const SilentClipboardOwner&) = delete;
    SilentClipboardOwner& operator=(const SilentClipboardOwner&) = delete;
    bool Owns() const { return m_bOwner; }

private:
    Display* m_pDisplay = nullptr;
    Window m_window = 0;
    bool m_bOwner = false;
};

}  // namespace

// The file chooser asks whether to replace a file from a callback of its
// own, which may come while the clipboard's formats are being asked for. A
// frame that asks on every idle pass, as the menus and tool bars do, with a
// clipboard owner that never answers: the chooser and its question still
// take their Return, and the chooser ends with the name.
TEST_F(WxClipboardTest, AskingForTheFormatsOnEveryIdlePassLeavesTheReplaceQuestionAnswerable) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("zel-clipboard-replace-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path existing = folder / "exists.txt";
    std::ofstream(existing) << "old";

    // A clipboard whose owner does not answer: a wait for its formats
    // lasts until the toolkit gives up on it.
    SilentClipboardOwner owner;
    ASSERT_TRUE(owner.Owns());
    WxClipboard clipboard;
    auto* pFrame = new wxFrame(nullptr, wxID_ANY, "clipboard asker", wxPoint(20, 20), wxSize(300, 200));
    pFrame->Show();
    int nAsked = 0;
    pFrame->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        clipboard.IsFormatAvailable(CF_TEXT);
        ++nAsked;
        event.RequestMore();
    });

    // The input is driven from a timer, whose callback the toolkit's main
    // loop runs even while a wait for the clipboard holds back the input.
    enum class Step { Chooser, Question, Answered, GaveUp } step = Step::Chooser;
    const auto start = std::chrono::steady_clock::now();
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
            // Nothing took the keys: every dialog is ended from here.
            step = Step::GaveUp;
            driver.Stop();
            while (GtkWidget* pDialog = ShownDialog([](GtkWidget*) { return true; })) {
                gtk_dialog_response(GTK_DIALOG(pDialog), GTK_RESPONSE_CANCEL);
                gtk_widget_hide(pDialog);
            }
            return;
        }
        if (step == Step::Chooser) {
            if (GtkWidget* pChooser = ShownDialog(&IsChooser)) {
                PressReturnOn(pChooser);
                step = Step::Question;
            }
        } else if (step == Step::Question) {
            if (GtkWidget* pQuestion = ShownDialog(&IsQuestion)) {
                PressReturnOn(pQuestion);
                step = Step::Answered;
            }
        }
    });
    driver.Start(300);
    int nAnswer = wxID_NONE;
    std::string path;
    {
        wxFileDialog dialog(pFrame, "Save", folder.string(), "exists.txt", "Text files (*.txt)|*.txt",
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        nAnswer = dialog.ShowModal();
        path = dialog.GetPath().utf8_string();
    }
    driver.Stop();
    pFrame->Destroy();
    ZelWxPump(200);

    EXPECT_NE(step, Step::GaveUp) << "a dialog took no input for 20 s";
    EXPECT_EQ(step, Step::Answered);
    EXPECT_EQ(nAnswer, wxID_OK);
    EXPECT_EQ(path, existing.string());
    EXPECT_GT(nAsked, 0);
    fs::remove_all(folder);
}

/*
 * Checks how the launch item editor takes in an item, judges what is typed and writes the item
 * back. Each test builds an editor from an item or nullptr, sets mode and entry, then reads the OK
 * state, the icon and Result. The fixture puts real files on disk, because an entry counts as
 * valid by the file it names.
 */
#include "services/toolbars/LaunchItemEditor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ZelTestFolder.h"

using namespace toolbars;

namespace {

class LaunchItemEditorTest : public ::testing::Test {
protected:
    zeltest::TempFolder folder{"launch-editor"};
    // Members initialize in the order they are declared, so folder must stay above the two paths
    // that are written into it.
    std::string spaced = [this] {
        std::filesystem::create_directories(folder.File("my tools"));
        return folder.Write("my tools/tool prog", "#!/bin/sh\n");
    }();
    std::string macro = folder.Write("monthly.mac");
};

TEST_F(LaunchItemEditorTest, AnEmptyItemStartsInProgramModeWithOkDisabled) {
    LaunchItemEditor editor(nullptr, "so", "mac", "");
    EXPECT_EQ(editor.GetMode(), LaunchItemEditor::Mode::Program);
    EXPECT_TRUE(editor.OwnIconChosen());
    EXPECT_FALSE(editor.IsOkEnabled());
    // Its flags were never set, so the editor takes the item as undefined and ignores the command
    // line it carries.
    LaunchItem undefined;
    undefined.commandLine = "/bin/true";
    LaunchItemEditor alike(&undefined, "so", "mac", "");
    EXPECT_FALSE(alike.IsOkEnabled());
    EXPECT_TRUE(alike.Entry().empty());
}

TEST_F(LaunchItemEditorTest, AQuotedPathWithBlanksIsCheckedAndKeepsItsQuotes) {
    LaunchItemEditor editor(nullptr, "so", "mac", "");
    editor.SetEntry("\"" + spaced + "\" --report");
    ASSERT_TRUE(editor.IsEntryValid());
    EXPECT_EQ(editor.Entry(), "\"" + spaced + "\" --report");
    EXPECT_EQ(editor.IconFile(), spaced);
    EXPECT_TRUE(editor.HasOwnIcon());
    // The icon found for the previous entry must not outlast it: a missing program takes both OK
    // and the icon away.
    editor.SetEntry(folder.File("none") + " -x");
    EXPECT_FALSE(editor.IsOkEnabled());
    EXPECT_FALSE(editor.HasOwnIcon());
}

TEST_F(LaunchItemEditorTest, AMacroWithoutItsExtensionIsFoundAndOkWritesTheFlags) {
    LaunchItemEditor editor(nullptr, "so", "mac", "/usr/bin/runner");
    editor.SetMode(LaunchItemEditor::Mode::Macro);
    // The entry becomes monthly.mac, completed with the "mac" passed to the constructor.
    editor.SetEntry(folder.File("monthly"));
    ASSERT_TRUE(editor.IsOkEnabled());
    EXPECT_EQ(editor.Entry(), macro);
    editor.description = "Monthly figures";
    editor.bMinimize = true;
    editor.nStep = 2;
    const LaunchItem item = editor.Result();
    EXPECT_EQ(item.macroPath, macro);
    // The step goes into the flags as its plain number, here 2. The own icon flag is set because
    // an editor without an item starts with that choice.
    EXPECT_EQ(item.flags, kLaunchRunsMacro | kLaunchMinimize | 2 | kLaunchOwnIcon);
    // The item read back edits the same.
    LaunchItemEditor again(&item, "so", "mac", "/usr/bin/runner");
    EXPECT_EQ(again.GetMode(), LaunchItemEditor::Mode::Macro);
    EXPECT_EQ(again.nStep, 2);
    EXPECT_TRUE(again.bMinimize);
    EXPECT_TRUE(again.IsOkEnabled());
}

TEST_F(LaunchItemEditorTest, ResetThenOkMakesTheItemUndefined) {
    LaunchItem item;
    item.commandLine = spaced;
    item.flags = kLaunchRunsProgram;
    LaunchItemEditor editor(&item, "so", "mac", "");
    EXPECT_FALSE(editor.OwnIconChosen());
    // OK is enabled after Reset, unlike in a fresh editor, so that confirming can store flags of
    // 0, which undefines the item.
    editor.Reset();
    EXPECT_TRUE(editor.IsOkEnabled());
    EXPECT_EQ(editor.Result().flags, 0);
    // The standard picture clears the icon file.
    editor.SetEntry(spaced);
    editor.ChooseOwnIcon(false);
    EXPECT_TRUE(editor.IconFile().empty());
    EXPECT_EQ(editor.Result().flags & kLaunchOwnIcon, 0);
}

}  // namespace

/*
 * Builds the tree of insertable entries for an expression editor and implements the nodes of that
 * tree. BuildTokenPalette appends its sections to the root in a fixed order, led by the editor's
 * guided flag, context and data items, and hands the constants folder and the root constants back
 * to the editor. Static tables drive the summaries, constants and keywords; their names come from
 * string resources or from expression tokens created for the purpose. Folders own their children,
 * while a function entry only points at a definition of the function table, which therefore has to
 * outlive the palette.
 */
#include "expreditor/model/TokenPalette.h"

#include "expreditor/model/ExprEdit.h"
#include "expreditor/model/ExprEditCommands.h"

#include "AtExpr.h"
#include "AtExprStructuralTokens.h"
#include "AtExprToken.h"
#include "AtExprTokenFactory.h"
#include "CDatabaseFunctionDefinitionTable.h"
#include "CFunctionDefinitionHolder.h"
#include "ExprTokenIds.h"
#include "FunctionTables.h"
#include "ExprTypes.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "query/AtQuery.h"

#include <clocale>
#include <cstring>

namespace {

// The mask of entries whose result type is not worked out here: query items, constants, pickers
// and keywords. Summaries and functions carry a mask of their own.
constexpr WORD kAnyScalar = 254;

CString Trimmed(CString text) {
    text.Trim();
    return text;
}

// The keyword a token shows, as a palette entry's name.
CString KeywordOf(int tokenId) {
    // The token lives just long enough to be asked for its text. An id the factory creates nothing
    // for gives an empty name.
    AtExprToken* token = CreateExprToken(tokenId);
    if (!token) return CString();
    CString text;
    token->GetText(text, nullptr);
    token->Release();
    return Trimmed(text);
}

// One summary entry. The text and help columns describe the first placeholder only; a second one
// always takes the count texts, so it needs no columns.
struct SummaryRow {
    int tokenId;
    int command;
    int placeholders;   // 1: ( value ) or ( item ); 2: ( value , count )
    UINT placeholderText;
    UINT placeholderHelp;
};

// The folder shows the summaries in this order, because they are appended and not sorted by name.
constexpr SummaryRow kSummaries[] = {
    {TokId::Sum, 40124, 1, IDS_EXPR_PLACEHOLDER_VALUE, IDS_EXPR_PLACEHOLDER_VALUE_HELP},
    {TokId::Min, 40125, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::Max, 40126, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::Avg, 40127, 1, IDS_EXPR_PLACEHOLDER_VALUE, IDS_EXPR_PLACEHOLDER_VALUE_HELP},
    {TokId::Count, 40128, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::RSum, 40140, 1, IDS_EXPR_PLACEHOLDER_VALUE, IDS_EXPR_PLACEHOLDER_VALUE_HELP},
    {TokId::RMin, 40141, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::RMax, 40142, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::RAvg, 40143, 1, IDS_EXPR_PLACEHOLDER_VALUE, IDS_EXPR_PLACEHOLDER_VALUE_HELP},
    {TokId::RCount, 40144, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::MovSum, 40094, 2, IDS_EXPR_PLACEHOLDER_VALUE, IDS_EXPR_PLACEHOLDER_VALUE_HELP},
    {TokId::MovAvg, 40139, 2, IDS_EXPR_PLACEHOLDER_VALUE, IDS_EXPR_PLACEHOLDER_VALUE_HELP},
    {TokId::NTile, 40159, 2, IDS_EXPR_PLACEHOLDER_VALUE, IDS_EXPR_PLACEHOLDER_VALUE_HELP},
    {TokId::Rank, 40145, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::Percentage, 40157, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::Percentile, 40146, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::Tertile, 40619, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::Diff, 40165, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::Variance, 40592, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
    {TokId::StandardDeviation, 40160, 1, IDS_EXPR_PLACEHOLDER_ITEM, IDS_EXPR_PLACEHOLDER_ITEM_HELP},
};

// The mask is what the placeholder gives as its result types; MakeSummary passes the argument
// types of the aggregate, so the slot tells what may fill it.
AtExprToken* MakePlaceholder(UINT text, UINT help, WORD mask) {
    auto* placeholder = new AtExprPlaceHolder(ZelGetString(text), ZelGetString(help), nullptr, 0);
    placeholder->SetResultTypes(mask);
    return placeholder;
}

// Builds the template the editor later copies. The Sum row gives four tokens, aggregate ( value ),
// and the MovSum row six, aggregate ( value , count ). Null when the aggregate cannot be created,
// and the caller then leaves the row out.
std::unique_ptr<TokSummary> MakeSummary(const SummaryRow& row) {
    AtExprToken* aggregate = CreateExprToken(row.tokenId);
    if (!aggregate) return nullptr;
    // Name and masks are read from the very token that becomes the first of the template, so no
    // second aggregate has to be created and released.
    const WORD argMask = aggregate->GetArgType(0);
    const WORD resultMask = aggregate->GetResultTypes();
    CString name;
    aggregate->GetText(name, nullptr);
    // The vector holds bare pointers. Nothing is released here, because the TokSummary made at the
    // end takes them over and releases them in its destructor.
    std::vector<AtExprToken*> templ{aggregate, CreateExprToken(TokId::LeftParen),
                                    MakePlaceholder(row.placeholderText, row.placeholderHelp, argMask)};
    if (row.placeholders == 2) {
        templ.push_back(CreateExprToken(TokId::Comma));
        templ.push_back(MakePlaceholder(IDS_EXPR_PLACEHOLDER_COUNT, IDS_EXPR_PLACEHOLDER_COUNT_HELP, argMask));
    }
    templ.push_back(CreateExprToken(TokId::RightParen));
    return std::make_unique<TokSummary>(Trimmed(name), row.command, resultMask, std::move(templ));
}

// One keyword entry. Its name is not stored but looked up by KeywordEntryName from the command.
struct KeywordRow {
    int command;
    int autoInsert;
    bool always;   // also in guided mode
};

// The root lists the keywords in this order. Guided mode keeps the rows ending in true:
// PickValues, In, Between, Contains, StartsWith, the six comparisons, And, the parentheses and the
// comma.
constexpr KeywordRow kKeywords[] = {
    {ExprCmd::PickValues, 0, true},   {ExprCmd::UserId, 0, false},       {ExprCmd::Prompt, 0, false},
    {ExprCmd::DataSet, 0, false},     {ExprCmd::If, 0, false},           {ExprCmd::Then, 1, false},
    {ExprCmd::Else, 1, false},        {ExprCmd::In, 1, true},            {ExprCmd::Between, 0, true},
    {ExprCmd::Like, 0, false},        {ExprCmd::Contains, 0, true},      {ExprCmd::StartsWith, 0, true},
    {ExprCmd::IsMissing, 0, false},   {ExprCmd::IsNotMissing, 0, false}, {ExprCmd::Any, 0, false},
    {ExprCmd::All, 0, false},         {ExprCmd::Exists, 0, false},       {ExprCmd::Map, 1, false},
    {ExprCmd::Null, 0, false},        {ExprCmd::Lookup, 0, false},       {ExprCmd::Default, 1, false},
    {ExprCmd::BreakFor, 0, false},    {ExprCmd::Distinct, 0, false},     {ExprCmd::Rows, 0, false},
    {ExprCmd::Report, 0, false},      {ExprCmd::Prefilter, 0, false},    {ExprCmd::Plus, 0, false},
    {ExprCmd::Minus, 0, false},       {ExprCmd::Multiply, 0, false},     {ExprCmd::Divide, 0, false},
    {ExprCmd::Equal, 0, true},        {ExprCmd::NotEqual, 0, true},      {ExprCmd::LessThan, 0, true},
    {ExprCmd::LessEqual, 0, true},    {ExprCmd::GreaterThan, 0, true},   {ExprCmd::GreaterEqual, 0, true},
    {ExprCmd::Not, 0, false},         {ExprCmd::Or, 0, false},           {ExprCmd::And, 0, true},
    {ExprCmd::LeftParen, 1, true},    {ExprCmd::Comma, 1, true},         {ExprCmd::RightParen, 1, true},
};

// Four commands have a descriptive name among the string resources. The others show the keyword of
// the single token their command maps to.
CString KeywordEntryName(int command) {
    switch (command) {
    case ExprCmd::PickValues: return ZelGetString(IDS_EXPR_PICK_VALUES_ENTRY);
    case ExprCmd::UserId: return ZelGetString(IDS_EXPR_USER_ENTRY);
    case ExprCmd::Prompt: return ZelGetString(IDS_EXPR_PROMPT_ENTRY);
    case ExprCmd::DataSet: return ZelGetString(IDS_EXPR_DATASET_ENTRY);
    default: return KeywordOf(ExprCmd::SingleTokenIdOfCommand(command));
    }
}

// Walked twice by BuildTokenPalette, for the folder and for the root, so both places offer the
// same names and commands in the same order.
constexpr struct {
    UINT name;
    int command;
} kConstants[] = {
    {IDS_EXPR_TYPE_STRING, ExprCmd::StringConst},     {IDS_EXPR_TYPE_NUMBER, ExprCmd::NumberConst},
    {IDS_EXPR_TYPE_DATE, ExprCmd::DateConst},         {IDS_EXPR_TYPE_TIME, ExprCmd::TimeConst},
    {IDS_EXPR_TYPE_DATETIME, ExprCmd::DateTimeConst}, {IDS_EXPR_TYPE_INTERVAL, ExprCmd::IntervalConst},
};

}  // namespace

// Id 0 means no help, which is what folders answer. A leaf answers its command id unless it
// overrides this, so the help string is looked up under the command's number.
CString TokNode::GetHelpText() const {
    const UINT id = GetHelpId();
    return id ? CString(ZelGetString(id)) : CString();
}

// The returned pointer stays good while the folder keeps the child: a growing vector moves the
// owning pointers, not the nodes.
TokNode* TokFolder::AddChild(std::unique_ptr<TokNode> node) {
    node->m_parent = this;
    m_children.push_back(std::move(node));
    return m_children.back().get();
}

// Expects the children to be in collation order already, so do not mix it with AddChild in one
// folder. Equal names are stepped over, which puts a new entry after its namesakes. The order is
// that of the program's current locale.
TokNode* TokFolder::AddSorted(std::unique_ptr<TokNode> node) {
    node->m_parent = this;
    auto it = m_children.begin();
    while (it != m_children.end() && std::strcoll((*it)->GetName().GetString(), node->GetName().GetString()) <= 0) ++it;
    return m_children.insert(it, std::move(node))->get();
}

// Takes over the template's tokens. The 0 keeps a summary from being inserted by itself, and image
// kind 5 draws image 33.
TokSummary::TokSummary(const CString& name, int commandId, WORD typeMask, std::vector<AtExprToken*> templ)
    : TokToken(name, typeMask, 0, 5), m_commandId(commandId), m_template(std::move(templ)) {}

TokSummary::~TokSummary() {
    for (AtExprToken* token : m_template)
        if (token) token->Release();
}

// The editor gets clones, so changing an inserted summary leaves the template intact for the next
// insertion. A null slot is copied as null to keep the positions.
std::vector<AtExprToken*> TokSummary::CopyTemplate() const {
    std::vector<AtExprToken*> copy;
    for (const AtExprToken* token : m_template) copy.push_back(token ? CloneExprToken(*token) : nullptr);
    return copy;
}

// All function entries share this one command; the definition passed as command data tells them
// apart.
int TokFunction::GetCommandId() const { return ExprCmd::Function; }

// A definition without a help text of its own falls back to the general string for functions.
CString TokFunction::GetHelpText() const {
    const CString& help = m_definition->GetHelpText();
    return help.IsEmpty() ? CString(ZelGetString(ExprCmd::Function)) : help;
}

// A result type above 0 is fixed and used as it stands; otherwise only the first argument is
// consulted.
WORD FunctionResultMask(const CFunctionDefinitionHolder& definition) {
    // A function that takes its result type from an argument: that
    // argument's first allowed type.
    if (definition.GetResultType() > 0) return MaskOfType(definition.GetResultType());
    const WORD argument = definition.GetArgumentCount() > 0 ? definition.GetArgumentType(0, FALSE) : 0;
    // The lowest type number wins: an argument that allows types 3 and 5 gives the mask of type 3.
    for (int type = 1; type <= 8; ++type)
        if (IsTypeInMask(type, argument)) return MaskOfType(type);
    return 0;
}

// Kinds 2 and 3 share image 37. The bound of 10 has to follow the length of the table when a kind
// is added.
int PaletteImageOfKind(int imageKind) {
    static constexpr int kImages[] = {32, 36, 37, 37, 42, 33, 2, 34, 31, 35};
    return imageKind >= 0 && imageKind < 10 ? kImages[imageKind] : -1;
}

// Only appends, so a second call on the same root would double the entries. The editor receives
// pointers into the tree, so the root must last as long as the editor uses them.
void BuildTokenPalette(CExprEdit& editor, TokenList& root) {
    const BOOL guided = editor.IsGuidedMode();
    // 1. The query items, in folders by runs of equal group texts.
    if (editor.GetContext().query) {
        TokFolder* folder = nullptr;
        CString lastGroup;
        const auto& items = editor.GetDataItems();
        for (size_t i = 0; i < items.size(); ++i) {
            // The command number carries the item's index, item 0 being FirstDataItem. Items that
            // would run past LastDataItem get no entry.
            const int command = ExprCmd::FirstDataItem + static_cast<int>(i);
            if (command > ExprCmd::LastDataItem) break;
            auto entry = std::make_unique<TokSimple>(items[i].GetDisplayText(TRUE), command, kAnyScalar, 6);
            if (guided) {
                root.AddChild(std::move(entry));
                continue;
            }
            const CString group = items[i].GetGroupText();
            // Only neighbours are compared: the groups A, A, B, A give three folders, A, B and A.
            // The null test matters for a first item with an empty group text, which equals the
            // initial lastGroup.
            if (!folder || group != lastGroup) {
                folder = static_cast<TokFolder*>(root.AddChild(std::make_unique<TokFolder>(group)));
                lastGroup = group;
            }
            folder->AddChild(std::move(entry));
        }
    }
    // 2. The functions of the database's table, in collation order.
    if (!guided) {
        // The folder is filled before it joins the root, and it is added even when there is no
        // table or no function.
        auto functions = std::make_unique<TokFolder>(ZelGetString(IDS_EXPR_FOLDER_FUNCTIONS));
        // An editor given no table of its own offers the functions of the
        // program's current table: the catalog database's and the built-ins.
        CDatabaseFunctionDefinitionTable* table = editor.GetContext().functions;
        if (table == nullptr) table = GetCurrentFunctionTable();
        if (table != nullptr) {
            // Sorted insertion merges both lists into one order. Entries of the first list draw
            // the image of their definition's kind, those of the second always kind 1. The lambda
            // refers to the folder pointer, so it must not be called after that pointer is moved
            // into the root.
            const auto add = [&functions](const CObList& list, bool ownImage) {
                // GetNext already advances the position, so skipping an object of another class
                // cannot stall the loop.
                for (POSITION pos = list.GetHeadPosition(); pos;) {
                    auto* definition = dynamic_cast<CFunctionDefinitionHolder*>(list.GetNext(pos));
                    if (!definition) continue;
                    functions->AddSorted(std::make_unique<TokFunction>(definition->GetDisplayName(),
                                                                       FunctionResultMask(*definition),
                                                                       ownImage ? definition->GetKind() : 1, definition));
                }
            };
            CObList first;
            table->CollectOverriddenBuiltIns(first);
            add(first, true);
            // Rows that always come from the snapshot cannot use the database's own.
            AtQuery* query = editor.GetContext().query;
            // Without a query there is no data source to rule the database's functions out, so
            // they are offered. The overridden built-ins above do not depend on this test.
            if (!query || query->ComputeDataSourceKind() != 1) {
                CObList more;
                table->CollectDatabaseFunctions(more);
                add(more, false);
            }
        }
        root.AddChild(std::move(functions));
    }
    // 3. The summaries.
    if (!guided) {
        auto summaries = std::make_unique<TokFolder>(ZelGetString(IDS_EXPR_FOLDER_SUMMARIES));
        for (const SummaryRow& row : kSummaries)
            if (auto entry = MakeSummary(row)) summaries->AddChild(std::move(entry));
        root.AddChild(std::move(summaries));
    }
    // 4. The constants folder.
    auto* constants = static_cast<TokFolder*>(
        root.AddChild(std::make_unique<TokFolder>(ZelGetString(IDS_EXPR_FOLDER_CONSTANTS))));
    for (const auto& constant : kConstants)
        constants->AddChild(std::make_unique<TokSimple>(ZelGetString(constant.name), constant.command, kAnyScalar, 8));
    // The folder is built in guided mode too, so the editor receives one in both modes.
    editor.SetConstantsFolder(constants);
    // 5. The pickers.
    if (!guided) {
        // The two pickers depend on separate flags, so either may appear without the other.
        if (editor.GetContext().hasCatalog)
            root.AddChild(std::make_unique<TokSimple>(ZelGetString(IDS_EXPR_CATALOG_PICKER), ExprCmd::CatalogItems,
                                                      kAnyScalar, 7));
        if (editor.GetContext().hasDatabase)
            root.AddChild(std::make_unique<TokSimple>(ZelGetString(IDS_EXPR_DATABASE_PICKER),
                                                      ExprCmd::DatabaseColumn, kAnyScalar, 7));
    }
    // 6. The constants again, at the root.
    for (const auto& constant : kConstants)
        editor.AddRootConstant(root.AddChild(
            std::make_unique<TokSimple>(ZelGetString(constant.name), constant.command, kAnyScalar, 8)));
    // 7. The other keywords.
    for (const KeywordRow& row : kKeywords) {
        if (guided && !row.always) continue;
        root.AddChild(
            std::make_unique<TokSimple>(KeywordEntryName(row.command), row.command, kAnyScalar, 9, row.autoInsert));
    }
}

// What the format tests share: a fixed locale for the length of a test, and
// a section's tokens in a form that compares and prints.
#pragma once

#include "layout/format/AtDataFormatUnit.h"
#include "layout/format/FormatLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formattest {

inline std::vector<int> CodesOf(const AtDataFormatUnit& unit) {
    std::vector<int> codes;
    for (INT_PTR i = 0; i < unit.GetTokenCount(); ++i) codes.push_back(unit.GetTokenCode(i));
    return codes;
}

inline std::vector<std::string> TextsOf(const AtDataFormatUnit& unit) {
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < unit.GetTokenTexts().GetSize(); ++i) texts.push_back(unit.GetTokenTexts()[i].Str());
    return texts;
}

// Every test starts from the default settings (or the ones it sets) and
// leaves the settings as it found them.
class FormatLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = GetFormatLocale();
        SetFormatLocale(AtFormatLocale{});
    }
    void TearDown() override { SetFormatLocale(m_saved); }

private:
    AtFormatLocale m_saved;
};

}  // namespace formattest

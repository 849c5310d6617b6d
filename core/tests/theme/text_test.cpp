// The interface texts of every language and the language labels.
#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "core/src/text.h"

namespace {

using app::Language;
using app::TextId;

// One expected entry: an id with its Japanese, English and French texts. EXPECTED keeps its rows
// at the index equal to the id's number, and the first test checks that this holds.
struct Row {
  TextId id;
  std::string_view japanese, english, french;
};

// Every text of the three tables, in the order of the ids; each name stands at its number.
constexpr Row EXPECTED[app::TEXT_COUNT] = {
    {TextId::SculptCaption, "塑像", "sculpt", "sculpture"},
    {TextId::ReferenceCaption, "モチーフ", "reference", "modèle"},
    {TextId::OpenReference, "モチーフを開く", "open reference", "ouvrir un modèle"},
    {TextId::ReferencePlaceholder, "スプラット・3Dスキャン・画像をここにドロップ",
     "drop a splat, 3D scan or image here", "déposez ici un splat, un scan 3D ou une image"},
    {TextId::Light, "ライト", "light", "clair"},
    {TextId::Dark, "ダーク", "dark", "sombre"},
    {TextId::Tools, "ツール", "tools", "outils"},
    {TextId::Clay, "クレイ", "clay", "argile"},
    {TextId::Smooth, "スムーズ", "smooth", "lisser"},
    {TextId::Move, "ムーブ", "move", "déplacer"},
    {TextId::Size, "大きさ", "size", "taille"},
    {TextId::Strength, "強さ", "strength", "force"},
    {TextId::Symmetry, "左右対称", "symmetry", "symétrie"},
    {TextId::History, "履歴", "history", "historique"},
    {TextId::Undo, "元に戻す", "undo", "annuler"},
    {TextId::Redo, "やり直す", "redo", "rétablir"},
    {TextId::NewSphere, "新しい球", "new sphere", "nouvelle sphère"},
    {TextId::ReferenceHeading, "モチーフ", "reference", "modèle"},
    {TextId::Navigation, "視点操作", "navigation", "navigation"},
    {TextId::ZBrushHelp, "背景をドラッグ：回転\nAlt：移動\n右ドラッグ：回転\nCtrl＋右：拡大",
     "drag the background: turn\nAlt: pan\nright drag: turn\nCtrl + right: zoom",
     "glisser le fond : tourner\nAlt : déplacer\nclic droit : tourner\nCtrl + droit : zoomer"},
    {TextId::BlenderHelp, "中ボタン：回転\nShift＋中：移動\nCtrl＋中：拡大",
     "middle: turn\nShift + middle: pan\nCtrl + middle: zoom",
     "milieu : tourner\nMaj + milieu : déplacer\nCtrl + milieu : zoomer"},
    {TextId::MayaHelp, "Alt＋左：回転\nAlt＋中：移動\nAlt＋右：拡大",
     "Alt + left: turn\nAlt + middle: pan\nAlt + right: zoom",
     "Alt + gauche : tourner\nAlt + milieu : déplacer\nAlt + droit : zoomer"},
};

// The count check (22) makes a new id without a row fail here. Each row must sit at its id's
// number, and ui_text must return that row's string in all three languages. SCOPED_TRACE adds the
// index to each failure.
TEST(UiText, EveryTextOfEveryLanguage) {
  EXPECT_EQ(app::TEXT_COUNT, 22u);
  for (std::size_t i = 0; i < app::TEXT_COUNT; ++i) {
    const Row& row = EXPECTED[i];
    SCOPED_TRACE(testing::Message() << "id " << i);
    EXPECT_EQ(static_cast<std::size_t>(row.id), i);
    EXPECT_EQ(app::ui_text(Language::Japanese, row.id), row.japanese);
    EXPECT_EQ(app::ui_text(Language::English, row.id), row.english);
    EXPECT_EQ(app::ui_text(Language::French, row.id), row.french);
  }
}

// UI_TEXTS is indexed first by the language's integer value, then by text id, so the enum values
// 0, 1, 2 must stay in step with the table order. For example, UI_TEXTS[2][0] is French
// SculptCaption, "sculpture", and UI_TEXTS[1][0] is English "sculpt".
TEST(UiText, TablesFollowTheLanguageValues) {
  EXPECT_EQ(static_cast<int>(Language::Japanese), 0);
  EXPECT_EQ(static_cast<int>(Language::English), 1);
  EXPECT_EQ(static_cast<int>(Language::French), 2);
  EXPECT_EQ(app::UI_TEXTS[1][0], "sculpt");
  EXPECT_EQ(app::UI_TEXTS[2][0], "sculpture");
}

// The reference view caption and the reference panel heading must give the same string in each
// language. The French navigation text is pinned on its own because it is spelled the same as the
// English one.
TEST(UiText, ViewCaptionAndPanelHeadingAgreeAndFrenchNavigationIsEnglish) {
  for (Language language : {Language::Japanese, Language::English, Language::French}) {
    EXPECT_EQ(app::ui_text(language, TextId::ReferenceCaption), app::ui_text(language, TextId::ReferenceHeading));
  }
  EXPECT_EQ(app::ui_text(Language::French, TextId::Navigation), "navigation");
}

// language_label takes only the language it labels, not the interface language, so each label is
// that language's own name whatever language the interface is in.
TEST(LanguageLabel, SameLabelsInEveryLanguage) {
  EXPECT_EQ(app::language_label(Language::Japanese), "日本語");
  EXPECT_EQ(app::language_label(Language::English), "english");
  EXPECT_EQ(app::language_label(Language::French), "français");
}

}  // namespace

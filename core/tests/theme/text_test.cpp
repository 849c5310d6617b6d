// The interface texts of every language and the language labels.
#include <gtest/gtest.h>

#include <string_view>

#include "core/src/text.h"

namespace {

using app::Language;

struct Row {
  std::string_view japanese, english, french;
};

// Every text of the three tables, by id.
constexpr Row EXPECTED[app::TEXT_COUNT] = {
    {"塑像", "sculpt", "sculpture"},
    {"モチーフ", "reference", "modèle"},
    {"モチーフを開く", "open reference", "ouvrir un modèle"},
    {"スプラット・3Dスキャン・画像をここにドロップ", "drop a splat, 3D scan or image here",
     "déposez ici un splat, un scan 3D ou une image"},
    {"ライト", "light", "clair"},
    {"ダーク", "dark", "sombre"},
    {"ツール", "tools", "outils"},
    {"クレイ", "clay", "argile"},
    {"スムーズ", "smooth", "lisser"},
    {"ムーブ", "move", "déplacer"},
    {"大きさ", "size", "taille"},
    {"強さ", "strength", "force"},
    {"左右対称", "symmetry", "symétrie"},
    {"履歴", "history", "historique"},
    {"元に戻す", "undo", "annuler"},
    {"やり直す", "redo", "rétablir"},
    {"新しい球", "new sphere", "nouvelle sphère"},
    {"モチーフ", "reference", "modèle"},
    {"視点操作", "navigation", "navigation"},
    {"背景をドラッグ：回転\nAlt：移動\n右ドラッグ：回転\nCtrl＋右：拡大",
     "drag the background: turn\nAlt: pan\nright drag: turn\nCtrl + right: zoom",
     "glisser le fond : tourner\nAlt : déplacer\nclic droit : tourner\nCtrl + droit : zoomer"},
    {"中ボタン：回転\nShift＋中：移動\nCtrl＋中：拡大", "middle: turn\nShift + middle: pan\nCtrl + middle: zoom",
     "milieu : tourner\nMaj + milieu : déplacer\nCtrl + milieu : zoomer"},
    {"Alt＋左：回転\nAlt＋中：移動\nAlt＋右：拡大", "Alt + left: turn\nAlt + middle: pan\nAlt + right: zoom",
     "Alt + gauche : tourner\nAlt + milieu : déplacer\nAlt + droit : zoomer"},
};

TEST(UiText, EveryTextOfEveryLanguage) {
  for (app::TextId id = 0; id < app::TEXT_COUNT; ++id) {
    SCOPED_TRACE(testing::Message() << "id " << int(id));
    EXPECT_EQ(app::ui_text(Language::Japanese, id), EXPECTED[id].japanese);
    EXPECT_EQ(app::ui_text(Language::English, id), EXPECTED[id].english);
    EXPECT_EQ(app::ui_text(Language::French, id), EXPECTED[id].french);
  }
}

TEST(UiText, TablesFollowTheLanguageValues) {
  EXPECT_EQ(static_cast<int>(Language::Japanese), 0);
  EXPECT_EQ(static_cast<int>(Language::English), 1);
  EXPECT_EQ(static_cast<int>(Language::French), 2);
  EXPECT_EQ(app::UI_TEXTS[1][0], "sculpt");
  EXPECT_EQ(app::UI_TEXTS[2][0], "sculpture");
}

TEST(UiText, ViewCaptionAndPanelHeadingAgreeAndFrenchNavigationIsEnglish) {
  for (Language language : {Language::Japanese, Language::English, Language::French}) {
    EXPECT_EQ(app::ui_text(language, 1), app::ui_text(language, 17));
  }
  EXPECT_EQ(app::ui_text(Language::French, 18), "navigation");
}

TEST(LanguageLabel, SameLabelsInEveryLanguage) {
  EXPECT_EQ(app::language_label(Language::Japanese), "日本語");
  EXPECT_EQ(app::language_label(Language::English), "english");
  EXPECT_EQ(app::language_label(Language::French), "français");
}

}  // namespace

// The text tables of every interface language.
#include "core/src/text.h"

namespace app {

// clang-format off
const std::array<TextTable, LANGUAGE_COUNT> UI_TEXTS = {{
  // Japanese
  {{
    "塑像",
    "モチーフ",
    "モチーフを開く",
    "スプラット・3Dスキャン・画像をここにドロップ",
    "ライト",
    "ダーク",
    "ツール",
    "クレイ",
    "スムーズ",
    "ムーブ",
    "大きさ",
    "強さ",
    "左右対称",
    "履歴",
    "元に戻す",
    "やり直す",
    "新しい球",
    "モチーフ",
    "視点操作",
    "背景をドラッグ：回転\nAlt：移動\n右ドラッグ：回転\nCtrl＋右：拡大",
    "中ボタン：回転\nShift＋中：移動\nCtrl＋中：拡大",
    "Alt＋左：回転\nAlt＋中：移動\nAlt＋右：拡大",
  }},
  // English
  {{
    "sculpt",
    "reference",
    "open reference",
    "drop a splat, 3D scan or image here",
    "light",
    "dark",
    "tools",
    "clay",
    "smooth",
    "move",
    "size",
    "strength",
    "symmetry",
    "history",
    "undo",
    "redo",
    "new sphere",
    "reference",
    "navigation",
    "drag the background: turn\nAlt: pan\nright drag: turn\nCtrl + right: zoom",
    "middle: turn\nShift + middle: pan\nCtrl + middle: zoom",
    "Alt + left: turn\nAlt + middle: pan\nAlt + right: zoom",
  }},
  // French: a plain space before each colon.
  {{
    "sculpture",
    "modèle",
    "ouvrir un modèle",
    "déposez ici un splat, un scan 3D ou une image",
    "clair",
    "sombre",
    "outils",
    "argile",
    "lisser",
    "déplacer",
    "taille",
    "force",
    "symétrie",
    "historique",
    "annuler",
    "rétablir",
    "nouvelle sphère",
    "modèle",
    "navigation",
    "glisser le fond : tourner\nAlt : déplacer\nclic droit : tourner\nCtrl + droit : zoomer",
    "milieu : tourner\nMaj + milieu : déplacer\nCtrl + milieu : zoomer",
    "Alt + gauche : tourner\nAlt + milieu : déplacer\nAlt + droit : zoomer",
  }},
}};
// clang-format on

std::string_view ui_text(Language language, TextId id) {
  // Indexing is range-checked (_GLIBCXX_ASSERTIONS): a bad id ends the process.
  return UI_TEXTS[static_cast<std::size_t>(language)][static_cast<std::size_t>(id)];
}

// Looks the label up by the language's enum value, the same index ui_text uses, so the labels must
// stay in the order of UI_TEXTS' tables: Japanese, English, French.
std::string_view language_label(Language language) {
  // Each label is a string literal with static storage, so the returned view stays valid after the
  // call, and the labels are built once rather than on every call.
  static constexpr std::array<std::string_view, LANGUAGE_COUNT> labels = {"日本語", "english", "français"};
  return labels[static_cast<std::size_t>(language)];
}

}  // namespace app

#pragma once
// The texts the print windows' translator holds, in Portuguese, Spanish and English: the
// window's caption, the toolbar's captions and hints, and the titles and buttons of the standard
// message boxes.

#include <array>

enum class TextoPrintForm {
    Caption,
    VisualizaCaption,
    ImprimeCaption,
    EnviaCaption,
    SairCaption,
    VisualizaHint,
    ImprimeHint,
    EnviaHint,
    SairHint,
    MsgWarning,
    MsgError,
    MsgInformation,
    MsgConfirm,
    MsgYes,
    MsgNo,
    MsgOK,
    MsgCancel,
    MsgAbort,
    MsgRetry,
    MsgIgnore,
    MsgAll,
    MsgNoToAll,
    MsgYesToAll,
    MsgHelp,
};

struct TextoTraduzido {
    TextoPrintForm elemento;
    std::array<const char*, 3> textos; // Portuguese, Spanish, English
};

extern const std::array<TextoTraduzido, 24> kTextosPrintForm;

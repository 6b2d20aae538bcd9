/*
 * Holds the print window's texts as one constant table, with each element followed by its three
 * language variants. CriarTradutor walks the table and registers each row with a setter chosen by
 * the row's element, so rows are found by that value and not by position.
 */
#include "forms/C_Print_Form5_Textos.h"

using enum TextoPrintForm;

// The 24 has to match the rows: an extra row does not compile, while a missing one leaves a
// value-initialised entry that the loop still registers.
const std::array<TextoTraduzido, 24> kTextosPrintForm{{
    {Caption, {"Relatorio", "Reporte", "Report"}},
    {VisualizaCaption, {"&Visualiza", "&Ver", "&View"}},
    {ImprimeCaption, {"&Imprime", "&Imprime", "&Print"}},
    {EnviaCaption, {"&Envia", "&Envia", "&Send"}},
    {SairCaption, {"&Sair", "&Salir", "E&xit"}},
    {VisualizaHint,
     {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"}},
    {ImprimeHint, {"Imprimir o relatório", "Imprimir el informe", "Print the report"}},
    {EnviaHint, {"Enviar E-mail", "Enviar correo", "Send E-mail"}},
    {SairHint, {"Fechar a janela", "Cierre la ventana", "Close the window"}},
    {MsgWarning, {"Warning", "Advertencia", "Warning"}},
    {MsgError, {"Error", "Error", "Error"}},
    {MsgInformation, {"Information", "Información", "Information"}},
    {MsgConfirm, {"Confirm", "Confirmar", "Confirm"}},
    {MsgYes, {"&Yes", "&Sí", "&Yes"}},
    {MsgNo, {"&No", "&No", "&No"}},
    {MsgOK, {"OK", "OK", "OK"}},
    {MsgCancel, {"Cancel", "Cancelar", "Cancel"}},
    {MsgAbort, {"&Abort", "&Abortar", "&Abort"}},
    {MsgRetry, {"&Retry", "&Reintente", "&Retry"}},
    {MsgIgnore, {"&Ignore", "&Pasar por alto", "&Ignore"}},
    {MsgAll, {"&All", "&Todo", "&All"}},
    {MsgNoToAll, {"N&o to All", "N&o a todo", "N&o to All"}},
    {MsgYesToAll, {"Yes to &All", "Sí &a todo", "Yes to &All"}},
    {MsgHelp, {"&Help", "&Ayudar", "&Help"}},
}};

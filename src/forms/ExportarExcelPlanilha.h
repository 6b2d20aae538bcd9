#pragma once
// The workbook the print windows keep for their spreadsheet exports: the worksheet names, the
// cells and column widths of the first worksheet, and the writing of the whole workbook as an
// xlsx file. The other worksheets are always empty.

#include "rtl/datetime.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class TPlanilhaXLS {
public:
    // Excel's width of a column nobody has widened, in characters.
    static constexpr double kLarguraPadrao = 8.43;

    TPlanilhaXLS(); // a workbook of one worksheet, "Sheet1"

    const std::vector<std::string>& Planilhas() const { return nomes_; }
    // Adds an empty worksheet at the end named "Sheet<n>", n being the new number of worksheets
    // (the next free number when that name is taken).
    void AdicionarPlanilha();
    void NomearPlanilha(int indice, std::string nome);

    // Cells of the first worksheet (row and column from 0).
    void LimparPrimeira();
    void Numero(int linha, int coluna, double valor);
    void Data(int linha, int coluna, rtl::TDateTime valor);
    void Texto(int linha, int coluna, std::string valor);
    std::size_t Celulas() const { return celulas_.size(); }

    // Widths of the first worksheet's columns, in characters.
    double LarguraColuna(int coluna) const;
    void DefinirLarguraColuna(int coluna, double largura);

    // Writes the workbook to `caminho` through a temporary file in the same folder; raises
    // rtl::Exception on any failure and then leaves no file behind.
    void Salvar(const std::filesystem::path& caminho) const;

private:
    using Valor = std::variant<double, rtl::TDateTime, std::string>;
    std::vector<std::string> nomes_;
    std::map<std::pair<int, int>, Valor> celulas_;
    std::map<int, double> larguras_;
};

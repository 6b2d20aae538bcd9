#pragma once
// The save-file dialog of the export windows. A script, while installed, stands in for the user:
// it receives the dialog and returns the name typed, or nothing for Cancel; the default
// extension is then added exactly as the real dialog adds it.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

class TSaveDialog {
public:
    QString DefaultExt; // without the dot, added to a chosen name that has no extension
    QString FileName;   // the chosen file after Execute
    QString Title;

    // True when the user chose a file (then in FileName).
    bool Execute(QWidget* parent = nullptr);

    // The name with the default extension added when it has none.
    static QString ComDefaultExt(const QString& nome, const QString& defaultExt);
};

class SaveDialogScript {
public:
    using Answerer = std::function<std::optional<QString>(const TSaveDialog&)>;
    explicit SaveDialogScript(Answerer answer);
    ~SaveDialogScript();
    SaveDialogScript(const SaveDialogScript&) = delete;
    SaveDialogScript& operator=(const SaveDialogScript&) = delete;

    std::optional<QString> Answer(const TSaveDialog& dialog);
    int Count() const { return count_; }

private:
    Answerer answer_;
    SaveDialogScript* previous_;
    int count_ = 0;
};

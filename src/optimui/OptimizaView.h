#pragma once

#include "framework/OrvoView.h"

class COptimizaDoc;
class QPlainTextEdit;

// The log of a run window: a read-only fixed-pitch text, 10 points. CR LF is one line break; a
// highlighted piece is red. "Inter&romper" is handled here while the run is running.
class COptimizaView : public COrvoView {
    Q_OBJECT
public:
    explicit COptimizaView(QWidget* parent = nullptr);
    // The window goes with the main window: the run goes first, while the data store is there.
    ~COptimizaView() override;

    COptimizaDoc* GetOptimizaDoc() const;
    QPlainTextEdit* GetEdit() const { return m_pEdit; }
    QString GetTexto() const;
    // Appends a piece at the end of the text.
    void Acrescenta(const QString& texto, bool destaque);

    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;
    void OnCloseView() override;
    bool IsRunView() const override { return true; }

private:
    QPlainTextEdit* m_pEdit;
};

/*
 * Shows a run's log in a read-only text box and passes the window's events on to the run's
 * document. Text comes in through Acrescenta, which adds it at the end and follows it with the
 * scroll bar. The interrupt command, the closing of the window and the destruction of the view
 * each go to the document, which owns the run. The document is looked up at every use and may be
 * null.
 */
#include "optimui/OptimizaView.h"

#include "optimui/OptimizaComandos.h"
#include "optimui/OptimizaDoc.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

COptimizaView::COptimizaView(QWidget* parent) : COrvoView(parent), m_pEdit(new QPlainTextEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pEdit);
    m_pEdit->setObjectName(QStringLiteral("LogOptimizacao"));
    m_pEdit->setReadOnly(true);
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fonte(QStringLiteral("Courier"), 10);
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    m_pEdit->setFont(fonte);
    setFocusProxy(m_pEdit);
}

COptimizaView::~COptimizaView() {
    if (COptimizaDoc* doc = GetOptimizaDoc())
        doc->Liberta();
}

COptimizaDoc* COptimizaView::GetOptimizaDoc() const {
    return qobject_cast<COptimizaDoc*>(GetDocument());
}

QString COptimizaView::GetTexto() const {
    return m_pEdit->toPlainText();
}

void COptimizaView::Acrescenta(const QString& texto, bool destaque) {
    if (texto.isEmpty())
        return;
    QString linhas = texto;
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Read before the insertion, which raises the maximum. A bar at 200 of 200 follows the new
    // text; one at 150 of 200 stays, so a user reading back is not pulled away.
    QScrollBar* barra = m_pEdit->verticalScrollBar();
    const bool noFim = barra->value() == barra->maximum();
    // A cursor apart from the box's own, so that text the user has selected is not replaced.
    QTextCursor cursor(m_pEdit->document());
    cursor.movePosition(QTextCursor::End);
    // A fresh format for each piece keeps the red of an earlier one from carrying over.
    QTextCharFormat formato;
    if (destaque)
        formato.setForeground(Qt::red);
    cursor.insertText(linhas, formato);
    if (noFim)
        barra->setValue(barra->maximum());
}

bool COptimizaView::OnCommand(int id) {
    if (id != ID_OPT_INTERROMPER)
        return false;
    if (COptimizaDoc* doc = GetOptimizaDoc())
        doc->CanBreakOptimizacao();
    // The command counts as handled even when the run goes on or there is no document.
    return true;
}

std::optional<bool> COptimizaView::IsCommandEnabled(int id) const {
    if (id != ID_OPT_INTERROMPER)
        return std::nullopt;
    const COptimizaDoc* doc = GetOptimizaDoc();
    return doc && doc->IsRunning();
}

void COptimizaView::OnCloseView() {
    if (COptimizaDoc* doc = GetOptimizaDoc())
        doc->OnCloseDocument();
}

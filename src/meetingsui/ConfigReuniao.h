#pragma once

#include "meetings/ConfiguracoesReuniao.h"

#include <QWidget>

class FMEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TabHora;

// The page "Reuniões" of the term set-up: the meeting configurations of the current term in a
// tree (configurations at the top, their days under them), the hours of the selected day, and
// the duration and "Reuniões de:" description of the selected configuration. Every edit changes
// the page's table at once; only Apply writes it, replacing the term's configurations, days and
// hours in one transaction. Labels are edited in place: a day's label must be a date
// (d/m/yyyy), an hour's a time (H:MM).
class CConfigReuniao : public QWidget {
    Q_OBJECT
public:
    explicit CConfigReuniao(TabHora* tabHora, QWidget* parent = nullptr);

    static QString GetTitulo() { return QStringLiteral("Reuniões"); }
    bool IsModified() const { return m_bModificada; }
    const CConfiguracoesReuniao& GetConfiguracoes() const { return m_Configuracoes; }

    // Reads the term's configurations, days and hours; the page is then unchanged.
    void OnInitDialog();
    // Writes the table when the page was changed. False when it could not be written (the error
    // was shown, the page stays changed).
    bool OnApply();

    // The commands of the page, as its buttons and keys give them.
    void OnNovo();
    void OnNovaHora();
    void OnApagaItem();
    void OnApagaHora();
    // Esc in the tree: nothing selected, so that "Novo" makes a configuration.
    void OnLimpaSeleccao();

    QTreeWidget* GetArvore() const { return m_pArvore; }
    QTreeWidget* GetHoras() const { return m_pHoras; }

signals:
    // The page changed (true) or was written or read again (false).
    void modificada(bool modificada);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetModified(bool modificada);
    QTreeWidgetItem* NovoItem(QTreeWidgetItem* pai, const CReuniaoDiaData& registo, int posicao = -1);
    void MostraItem(QTreeWidgetItem* item);
    void PreencheHoras(const CReuniaoDiaData& dia);
    bool DiasEmOrdem(const QTreeWidgetItem* configuracao) const;
    void OrdenaDias(QTreeWidgetItem* configuracao);
    // The end of an in-place edit, given (dado) or cancelled: the text is taken or refused at
    // once; the refusal's box and the edit started again wait until the editor has gone.
    void FimEdicaoArvore(QTreeWidgetItem* item, bool dado);
    void FimEdicaoHora(QTreeWidgetItem* linha, bool dado);
    int IdDe(const QTreeWidgetItem* item) const;

    TabHora* m_pTabHora;
    CConfiguracoesReuniao m_Configuracoes;
    QTreeWidget* m_pArvore;
    QTreeWidget* m_pHoras;
    QPushButton* m_pNovo;
    QPushButton* m_pNovaHora;
    FMEdit* m_pDuracao;
    QLineEdit* m_pDescricao;
    QLabel* m_pRotuloDuracao;
    QLabel* m_pRotuloDescricao;
    // The item being shown; null when none is.
    QTreeWidgetItem* m_pActual = nullptr;
    // Set while the page fills its controls, whose change signals are then not edits.
    bool m_bAPreencher = false;
    bool m_bModificada = false;
};

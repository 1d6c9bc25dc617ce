#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QLineEdit;
class QTreeWidget;
class TabHora;
class TemHorario;

// "Copiar Preferências": chooses the timetable whose hour preferences are copied ("&De") and the
// ones that receive them ("&Para"), and fills the caller's array: the source first, then the
// targets in the order of the target list. It writes nothing; the caller asks and copies.
// Each kind lists its entities and finds the timetable of a row.
class CDlgCopiarPrefs : public QDialog {
    Q_OBJECT
public:
    // Whether a timetable window shows the timetable: a target may not be open.
    using Aberto = std::function<bool(const TemHorario*)>;

    // OK: without source or target, or with a target open in a window, a box and rejected.
    void accept() override;

    // Arrow "De": the first selected row becomes the source. Without a selection the subject
    // dialog is left without a source (OK then refuses); the others keep theirs.
    void EscolheOrigem();
    // Arrow "Para": the targets become the selected rows.
    void EscolheDestinos();

    QTreeWidget* GetLista() const { return m_pLista; }
    QTreeWidget* GetDestinos() const { return m_pDestinos; }
    const QStringList& GetOrigem() const { return m_Origem; }

protected:
    // grupo: the title of the list's group; colunas: the headings (none shown for one column);
    // ordenado: the choice and target lists sorted.
    CDlgCopiarPrefs(QWidget* parent, TabHora* tab, QList<TemHorario*>* saida, const QString& grupo,
                    const QStringList& colunas, bool ordenado, Aberto aberto);

    void AdicionaLinha(const QStringList& textos);
    // The timetable of a row's texts; null when none answers.
    virtual TemHorario* Procura(const QStringList& textos) const = 0;

    TabHora* m_pTabHora;
    // Whether "De" without a selection empties the source.
    bool m_bSemSelecaoEsvazia = false;

private:
    QList<TemHorario*>* m_pSaida;
    Aberto m_fnAberto;
    bool m_bOrdenado;
    QTreeWidget* m_pLista = nullptr;
    QLineEdit* m_pOrigem = nullptr;
    QTreeWidget* m_pDestinos = nullptr;
    QStringList m_Origem;
};

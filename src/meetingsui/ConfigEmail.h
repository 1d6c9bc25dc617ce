#pragma once

#include "controls/CaixaTexto.h"
#include "meetings/EmailDoc.h"
#include "model/BugData.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CDefinicoesEmail;
class CFramePrincipal;
class CTransporteEmail;
class FMEdit;
class QComboBox;
class QPushButton;
class TabHora;

// The page "Email" of the term set-up: the notice template with its placeholders ($TURMA$,
// $SALA$, $DIA$, $HORA$, $NOME$) and the days ahead (the calendar entries' reminder), kept in
// table Email for the whole database, and the sending of the notices of a configuration's saved
// plan. Sending first asks for the mail server and the password, then runs with a progress
// dialog while the windows stay alive; it always ends with a box of how many notices went, why
// the others did not and the warnings. Every message that could not go is in the one list of
// unsent notices of the main window, which each sending brings up to date: its rows become that
// sending's failures, and it closes when nothing failed.
class CConfigEmail : public QWidget {
    Q_OBJECT
public:
    // Makes the transport of one sending; by default SMTP to the chosen server.
    using FabricaTransporte = std::function<std::unique_ptr<CTransporteEmail>(
        const CDefinicoesEmail& definicoes, const QString& senha)>;
    // Shows the messages that a sending could not send (none: everything went), in place of
    // those an earlier sending left.
    using MostraFalhas = std::function<void(const std::vector<BugData>& falhas)>;

    explicit CConfigEmail(TabHora* tabHora, QWidget* parent = nullptr);

    static QString GetTitulo() { return QStringLiteral("Email"); }
    bool IsModified() const { return m_bModificada; }

    // Reads the template, the days ahead and the configurations with a saved plan; the page is
    // then unchanged.
    void OnInitDialog();
    // Writes the template and the days (0 included) when changed; false when that failed (the
    // error was shown, the page stays changed).
    bool OnApply();
    // Sends the notices of the chosen configuration with the texts as they are on the page.
    void OnEnviarEmails();

    // By default the list opens in the main window under the set-up sheet.
    void SetMostraFalhas(MostraFalhas mostra) { m_MostraFalhas = std::move(mostra); }
    // Shows them in the list "Emails não enviados", a child window of the main window: the one
    // open gets the new rows (and comes to the front), or closes when there are none; without
    // one, a list opens when there are rows.
    static MostraFalhas NaListaDeErros(CFramePrincipal* frame);
    static QString GetTituloFalhas() { return QStringLiteral("Emails não enviados"); }
    // Null restores SMTP.
    static void SetFabricaTransporte(FabricaTransporte fabrica);

    CCaixaTexto* GetTexto() const { return m_pTexto; }
    FMEdit* GetDias() const { return m_pDias; }
    QComboBox* GetReunioes() const { return m_pReunioes; }
    QPushButton* GetEnviar() const { return m_pEnviar; }

signals:
    void modificada(bool modificada);

private:
    void SetModified(bool modificada);
    void MostraResultado(const CEmailDoc::SResultado& resultado);

    TabHora* m_pTabHora;
    CCaixaTexto* m_pTexto;
    FMEdit* m_pDias;
    QComboBox* m_pReunioes;
    QPushButton* m_pEnviar;
    MostraFalhas m_MostraFalhas;
    bool m_bAPreencher = false;
    bool m_bModificada = false;
    int m_nDiasGuardados = 0; // the days ahead as stored, kept while the user leaves the box alone
};

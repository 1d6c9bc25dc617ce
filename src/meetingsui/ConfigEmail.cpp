/*
 * Runs the set-up page that edits the notice template and the days ahead, and that sends the
 * notices of a chosen configuration. OnInitDialog fills the widgets and OnApply writes them back,
 * with m_bAPreencher keeping the fill from counting as a user's change. A sending takes the texts
 * as they stand in the boxes, saved or not: the server dialog comes first, then CEmailDoc prepares
 * the notices, a transport carries them under the progress dialog, and MostraResultado reports.
 * The list of failures is found again by its object name among the main window's child windows, so
 * a later sending can refill or close it.
 */
#include "meetingsui/ConfigEmail.h"

#include "controls/FMEdit.h"
#include "db/ADOException.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoListFrame.h"
#include "framework/WaitCursor.h"
#include "meetings/ConfiguracoesReuniao.h"
#include "meetings/DefinicoesEmail.h"
#include "meetings/EmailDoc.h"
#include "meetings/TransporteSmtp.h"
#include "meetingsui/DlgEnvioEmails.h"
#include "meetingsui/DlgServidorEmail.h"
#include "platform/MessageHandler.h"
#include "reportsui/ListaViewBugs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Compared with QString::size(), so it counts UTF-16 units: a character outside the basic plane,
// such as an emoji, takes two of the 500.
constexpr int kMaxTexto = 500;

// One factory shared by all pages, built at the first call. While it is empty, OnEnviarEmails
// makes the SMTP transport itself.
CConfigEmail::FabricaTransporte& Fabrica() {
    static CConfigEmail::FabricaTransporte fabrica;
    return fabrica;
}

// The main window under the set-up sheet that holds the page; null for a page on its own.
CFramePrincipal* JanelaPrincipalDaPagina(QWidget* pagina) {
    // The walk starts at the page itself and climbs through its parents, so the nearest main
    // window wins.
    for (QWidget* w = pagina; w; w = w->parentWidget()) {
        if (auto* frame = dynamic_cast<CFramePrincipal*>(w))
            return frame;
    }
    return nullptr;
}

// The list of unsent notices among the main window's child windows is known by this name.
QString NomeListaFalhas() {
    return QStringLiteral("emailsNaoEnviados");
}

// Null when the window has no MDI area or no such list. A window counts only with both the name
// and a CListaViewBugs inside, which is why NaListaDeErros can use the result of findChild without
// testing it.
COrvoChildFrame* ListaDeFalhasAberta(CFramePrincipal* frame) {
    QMdiArea* mdi = frame->GetMdiArea();
    if (!mdi)
        return nullptr;
    for (QMdiSubWindow* w : mdi->subWindowList()) {
        auto* janela = qobject_cast<COrvoChildFrame*>(w);
        if (janela && janela->objectName() == NomeListaFalhas() && janela->findChild<CListaViewBugs*>())
            return janela;
    }
    return nullptr;
}

} // namespace

// The returned function keeps the bare frame pointer, so it must not be called after the main
// window is gone. It looks for the open list at each call, not once here, because the user may
// have closed the list between two sendings.
CConfigEmail::MostraFalhas CConfigEmail::NaListaDeErros(CFramePrincipal* frame) {
    return [frame](const std::vector<BugData>& falhas) {
        COrvoChildFrame* aberta = ListaDeFalhasAberta(frame);
        if (aberta) {
            if (falhas.empty()) {
                // Unnamed at once: a closed window stays among the child windows until it goes.
                aberta->setObjectName(QString());
                aberta->close();
            } else {
                aberta->findChild<CListaViewBugs*>()->SetLinhas(falhas);
                frame->GetMdiArea()->setActiveSubWindow(aberta);
            }
            return;
        }
        if (falhas.empty())
            return;
        // The object name is what ListaDeFalhasAberta searches for: without it the next sending
        // would open a second list beside this one.
        auto* janela = new COrvoListFrame(frame);
        janela->setObjectName(NomeListaFalhas());
        frame->OpenChildWindow(
            janela, new CListaViewBugs(falhas, {QStringLiteral("Mensagem"), QStringLiteral("Erro")}),
            CFramePrincipal::ModoNenhum, GetTituloFalhas());
    };
}

// Takes effect at the next sending of any page, since the factory is asked anew each time.
void CConfigEmail::SetFabricaTransporte(FabricaTransporte fabrica) {
    Fabrica() = std::move(fabrica);
}

// The change handlers are connected before OnInitDialog runs, so the first fill passes through
// them too; m_bAPreencher is what leaves the new page unmodified.
CConfigEmail::CConfigEmail(TabHora* tabHora, QWidget* parent) : QWidget(parent), m_pTabHora(tabHora) {
    setWindowTitle(GetTitulo());
    auto* grupo = new QGroupBox(QStringLiteral("&Texto da Mensagem de Email"), this);
    m_pTexto = new CCaixaTexto(grupo);
    m_pTexto->setObjectName(QStringLiteral("1002"));
    m_pTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* caixa = new QVBoxLayout(grupo);
    caixa->addWidget(m_pTexto);

    m_pDias = new FMEdit(this);
    m_pDias->setObjectName(QStringLiteral("1003"));
    m_pDias->SetValidChars(QStringLiteral("0123456789"));
    m_pDias->SetComprimento(2);
    m_pDias->SetLarguraCaracteres(3);
    auto* rotuloDias = new QLabel(QStringLiteral("&Antecedência no envio:"), this);
    rotuloDias->setBuddy(m_pDias);
    // SMTP cannot hold a message back: the days ahead become the calendar entry's reminder.
    auto* notaDias =
        new QLabel(QStringLiteral("Os avisos são enviados de imediato; a reunião fica no calendário de "
                                  "cada docente com um lembrete estes dias antes (0: à hora da reunião)."),
                   this);
    notaDias->setObjectName(QStringLiteral("notaAntecedencia"));
    notaDias->setWordWrap(true);
    m_pReunioes = new QComboBox(this);
    m_pReunioes->setObjectName(QStringLiteral("1078"));
    auto* rotuloReunioes = new QLabel(QStringLiteral("&Reunião Pré-gravada:"), this);
    rotuloReunioes->setBuddy(m_pReunioes);
    m_pEnviar = new QPushButton(QStringLiteral("Enviar Emails"), this);
    m_pEnviar->setObjectName(QStringLiteral("1041"));

    auto* grelha = new QGridLayout(this);
    grelha->addWidget(grupo, 0, 0, 1, 4);
    grelha->addWidget(rotuloDias, 1, 0);
    grelha->addWidget(m_pDias, 1, 1);
    grelha->addWidget(new QLabel(QStringLiteral("dias"), this), 1, 2);
    grelha->addWidget(notaDias, 2, 0, 1, 4);
    grelha->addWidget(rotuloReunioes, 3, 0);
    grelha->addWidget(m_pReunioes, 3, 1, 1, 2);
    grelha->addWidget(m_pEnviar, 3, 3);
    grelha->setColumnStretch(2, 1);
    grelha->setRowStretch(0, 1);

    connect(m_pTexto, &QPlainTextEdit::textChanged, this, [this] {
        // The template holds at most 500 characters.
        if (m_pTexto->toPlainText().size() > kMaxTexto) {
            // setPlainText sends the cursor back to the start, so its place is noted first and
            // limited to the shortened text: after a paste that ends at 520 it is put at 500. The
            // call also re-enters this handler once, with a text that now fits.
            QTextCursor cursor = m_pTexto->textCursor();
            const int posicao = std::min(cursor.position(), kMaxTexto);
            m_pTexto->setPlainText(m_pTexto->toPlainText().left(kMaxTexto));
            cursor.setPosition(posicao);
            m_pTexto->setTextCursor(cursor);
        }
        if (!m_bAPreencher)
            SetModified(true);
    });
    connect(m_pDias, &QLineEdit::textChanged, this, [this] {
        if (!m_bAPreencher)
            SetModified(true);
    });
    connect(m_pEnviar, &QPushButton::clicked, this, &CConfigEmail::OnEnviarEmails);

    OnInitDialog();
}

void CConfigEmail::SetModified(bool modificada) {
    m_bModificada = modificada;
    emit this->modificada(modificada);
}

// A database error is shown and the rest still runs: whatever was read before it stays in the
// widgets, the guard is lifted and the page ends unmodified.
void CConfigEmail::OnInitDialog() {
    m_bAPreencher = true;
    m_pReunioes->clear();
    try {
        QString modelo;
        int dias = 0;
        if (CEmailDoc::LeModelo(m_pTabHora, modelo, dias)) {
            m_pTexto->SetTextoGuardado(modelo);
            m_pDias->MostraValor(dias);
            m_nDiasGuardados = dias;
        }
        for (const CReuniaoDiaData& c : CConfiguracoesReuniao::LeConfiguracoes(m_pTabHora)) {
            // Only a configuration with a saved plan can be chosen. Its id travels as the item's
            // data, so the sort below may move the items without losing it.
            if (CConfiguracoesReuniao::TemPlano(m_pTabHora, c.m_IDDia))
                m_pReunioes->addItem(c.m_Nome, c.m_IDDia);
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
    }
    m_pReunioes->model()->sort(0);
    m_pEnviar->setEnabled(m_pReunioes->count() > 0);
    // Chosen after the sort: the entry that was added first may no longer be at the top.
    if (m_pReunioes->count() > 0)
        m_pReunioes->setCurrentIndex(0);
    m_pEnviar->setFocus();
    m_bAPreencher = false;
    SetModified(false);
}

bool CConfigEmail::OnApply() {
    if (!m_bModificada)
        return true;
    // The days ahead and the message from the boxes only when the user changed them, and only
    // those written: an untouched message keeps its line ends as stored.
    const int dias = m_pDias->ValorInt(m_nDiasGuardados);
    const QString modelo = m_pTexto->GetTexto();
    // The stored text and days go along with the new ones, so that GravaModelo can tell what
    // changed. They are replaced below only once the write has succeeded; after a failure the next
    // OnApply still compares with what was really stored.
    if (!CEmailDoc::GravaModelo(m_pTabHora, modelo, dias, m_pTexto->GetTextoGuardado(), m_nDiasGuardados))
        return false;
    m_nDiasGuardados = dias;
    m_pTexto->MarcaGuardado(modelo);
    m_pDias->MostraValor(m_pDias->text());
    SetModified(false);
    return true;
}

void CConfigEmail::OnEnviarEmails() {
    // The days ahead go into the notices: a text that is not a number is refused in its box.
    if (m_pReunioes->currentIndex() < 0 || !FMEdit::VerificaNumeros(this))
        return;
    CDlgServidorEmail servidor(this, CDefinicoesEmail::Le());
    if (servidor.exec() != QDialog::Accepted)
        return;
    // The plan and the teachers are read here, on the window's thread; only the exchange with
    // the server goes to the sending's worker.
    CEmailDoc::SEnvio envio;
    {
        // The wait cursor lives only in this block, so it is gone before the progress dialog
        // opens.
        CWaitCursor espera;
        CEmailDoc doc(m_pTabHora, m_pTexto->toPlainText(), FMEdit::ToInt(m_pDias->text()),
                      m_pReunioes->currentData().toInt());
        envio = doc.Prepara(servidor.GetDefinicoes().remetente);
    }
    CEmailDoc::SResultado resultado;
    // With nothing to send, no transport is made and no progress dialog appears: what the
    // preparation found is already the result.
    if (envio.notificacoes.empty()) {
        resultado = std::move(envio.resultado);
    } else {
        std::unique_ptr<CTransporteEmail> transporte =
            Fabrica() ? Fabrica()(servidor.GetDefinicoes(), servidor.GetSenha())
                      : std::make_unique<CTransporteSmtp>(servidor.GetDefinicoes(), servidor.GetSenha());
        // The dialog takes over both the notices and the transport; envio is not to be read after
        // this.
        CDlgEnvioEmails progresso(this, std::move(envio), std::move(transporte));
        resultado = progresso.Executa();
    }
    MostraResultado(resultado);
}

void CConfigEmail::MostraResultado(const CEmailDoc::SResultado& resultado) {
    // A function given by SetMostraFalhas goes before the main window's list. With neither, as for
    // a page on its own, the box appears without the sentence about the list.
    MostraFalhas mostra = m_MostraFalhas;
    if (!mostra) {
        if (CFramePrincipal* frame = JanelaPrincipalDaPagina(this))
            mostra = NaListaDeErros(frame);
    }
    QString texto = resultado.Resumo();
    if (!resultado.falhas.empty() && mostra)
        texto += QStringLiteral("\n\nCada aviso não enviado está na lista \"%1\".").arg(GetTituloFalhas());
    // The information icon needs all three: no failure, no warning and a total above zero. Twelve
    // notices sent with one warning still give the warning icon, and so does a sending that had
    // nothing to send.
    const bool tudoBem = resultado.falhas.empty() && resultado.Avisos().isEmpty() && resultado.GetTotal() > 0;
    ShowMessageBox(texto, QString(), tudoBem ? MB_ICONINFORMATION : MB_ICONWARNING);
    // Also without failures: a list an earlier sending left must not name as unsent what this
    // one may have sent.
    if (mostra)
        mostra(resultado.falhas);
}

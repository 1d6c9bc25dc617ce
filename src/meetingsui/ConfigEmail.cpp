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
#include "meetingsui/DlgServidorEmail.h"
#include "platform/MessageHandler.h"
#include "reportsui/ListaViewBugs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxTexto = 500;

CConfigEmail::FabricaTransporte& Fabrica() {
    static CConfigEmail::FabricaTransporte fabrica;
    return fabrica;
}

} // namespace

CConfigEmail::MostraFalhas CConfigEmail::NaListaDeErros(CFramePrincipal* frame) {
    return [frame](const std::vector<BugData>& falhas) {
        frame->OpenChildWindow(
            new COrvoListFrame(frame),
            new CListaViewBugs(falhas, {QStringLiteral("Mensagem"), QStringLiteral("Erro")}),
            CFramePrincipal::ModoNenhum, GetTituloFalhas());
    };
}

void CConfigEmail::SetFabricaTransporte(FabricaTransporte fabrica) {
    Fabrica() = std::move(fabrica);
}

CConfigEmail::CConfigEmail(TabHora* tabHora, QWidget* parent) : QWidget(parent), m_pTabHora(tabHora) {
    setWindowTitle(GetTitulo());
    auto* grupo = new QGroupBox(QStringLiteral("&Texto da Mensagem de Email"), this);
    m_pTexto = new QPlainTextEdit(grupo);
    m_pTexto->setObjectName(QStringLiteral("1002"));
    m_pTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* caixa = new QVBoxLayout(grupo);
    caixa->addWidget(m_pTexto);

    m_pDias = new FMEdit(this);
    m_pDias->setObjectName(QStringLiteral("1003"));
    m_pDias->SetValidChars(QStringLiteral("0123456789"));
    m_pDias->setMaxLength(2);
    m_pDias->setMaximumWidth(m_pDias->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    auto* rotuloDias = new QLabel(QStringLiteral("&Antecedência no envio:"), this);
    rotuloDias->setBuddy(m_pDias);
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
    grelha->addWidget(rotuloReunioes, 2, 0);
    grelha->addWidget(m_pReunioes, 2, 1, 1, 2);
    grelha->addWidget(m_pEnviar, 2, 3);
    grelha->setColumnStretch(2, 1);
    grelha->setRowStretch(0, 1);

    connect(m_pTexto, &QPlainTextEdit::textChanged, this, [this] {
        // The template holds at most 500 characters.
        if (m_pTexto->toPlainText().size() > kMaxTexto) {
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

void CConfigEmail::OnInitDialog() {
    m_bAPreencher = true;
    m_pReunioes->clear();
    try {
        QString modelo;
        int dias = 0;
        if (CEmailDoc::LeModelo(m_pTabHora, modelo, dias)) {
            m_pTexto->setPlainText(modelo);
            m_pDias->setText(QString::number(dias));
        }
        for (const CReuniaoDiaData& c : CConfiguracoesReuniao::LeConfiguracoes(m_pTabHora)) {
            if (CConfiguracoesReuniao::TemPlano(m_pTabHora, c.m_IDDia))
                m_pReunioes->addItem(c.m_Nome, c.m_IDDia);
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
    }
    m_pReunioes->model()->sort(0);
    m_pEnviar->setEnabled(m_pReunioes->count() > 0);
    if (m_pReunioes->count() > 0)
        m_pReunioes->setCurrentIndex(0);
    m_pEnviar->setFocus();
    m_bAPreencher = false;
    SetModified(false);
}

bool CConfigEmail::OnApply() {
    if (!m_bModificada)
        return true;
    if (!CEmailDoc::GravaModelo(m_pTabHora, m_pTexto->toPlainText(), FMEdit::ToInt(m_pDias->text())))
        return false;
    SetModified(false);
    return true;
}

void CConfigEmail::OnEnviarEmails() {
    if (m_pReunioes->currentIndex() < 0)
        return;
    CDlgServidorEmail servidor(this, CDefinicoesEmail::Le());
    if (servidor.exec() != QDialog::Accepted)
        return;
    CEmailDoc::SResultado resultado;
    {
        CWaitCursor espera;
        CEmailDoc doc(m_pTabHora, m_pTexto->toPlainText(), FMEdit::ToInt(m_pDias->text()),
                      m_pReunioes->currentData().toInt());
        std::unique_ptr<CTransporteEmail> transporte =
            Fabrica() ? Fabrica()(servidor.GetDefinicoes(), servidor.GetSenha())
                      : std::make_unique<CTransporteSmtp>(servidor.GetDefinicoes(), servidor.GetSenha());
        resultado = doc.Send(*transporte, servidor.GetDefinicoes().remetente);
    }
    if (!resultado.Avisos().isEmpty())
        ShowMessageBox(resultado.Avisos(), QString(), MB_ICONWARNING);
    if (!resultado.falhas.empty() && m_MostraFalhas)
        m_MostraFalhas(resultado.falhas);
}

#include "termsetup/DlgGravaComoEp.h"

#include "controls/BotoesDialogo.h"
#include "controls/FMEdit.h"
#include "db/ADOException.h"
#include "db/DatabaseSchema.h"
#include "db/DbUtil.h"
#include "framework/WaitCursor.h"
#include "model/Epoca.h"
#include "platform/DateTime.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/OrvoCursorEpoca.h"
#include "store/TabHora.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDlgGravaComoEp::TDlgGravaComoEp(QWidget* parent, TabHora* tabHora, bool gravar)
    : QDialog(parent), m_pTabHora(tabHora), m_bGravar(gravar) {
    setWindowTitle(QStringLiteral("Nova Época"));
    m_pNome = new QComboBox(this);
    m_pNome->setObjectName(QStringLiteral("1007"));
    m_pNome->setEditable(true);
    m_pNome->setInsertPolicy(QComboBox::NoInsert);
    m_pData = new FMEdit(this);
    m_pData->setObjectName(QStringLiteral("1001"));
    auto* nome = new QLabel(QStringLiteral("&Nome:"), this);
    nome->setBuddy(m_pNome);
    auto* data = new QLabel(QStringLiteral("&Data Ínicio:"), this);
    data->setBuddy(m_pData);
    QDialogButtonBox* botoes = BotoesOkCancelar(this);
    connect(botoes, &QDialogButtonBox::accepted, this, &TDlgGravaComoEp::OnOK);
    auto* form = new QFormLayout;
    form->addRow(nome, m_pNome);
    form->addRow(data, m_pData);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(botoes);

    if (!m_pTabHora)
        return;
    // The name's width as the file defines it; a file that cannot be read now (another program
    // holds it) leaves the field unlimited, and the save says why it cannot write.
    try {
        const int largura = CDatabaseSchema::GetColumnSize(m_pTabHora->GetDatabase(),
                                                           QStringLiteral("Epocas"), QStringLiteral("Sigla"));
        if (largura > 0)
            m_pNome->lineEdit()->setMaxLength(largura);
    } catch (const CADOException& e) {
        CTrcLogger::Log(2, "TDlgGravaComoEp: %s", qPrintable(e.GetErrorMessage()));
    }
    try {
        m_pTabHora->GetEpoca(0);
        for (const auto& epoca : m_pTabHora->GetEpocas())
            m_pNome->addItem(epoca->GetSigla());
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        m_pNome->clear();
    }
    m_pNome->setCurrentIndex(-1);
}

void TDlgGravaComoEp::OnOK() {
    const TEpoca* aberta = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    if (!aberta || (m_AntesDeCriar && !m_AntesDeCriar())) {
        reject();
        return;
    }
    CDateTime data;
    if (!StringToDate(m_pData->text().trimmed(), data))
        data = CDateTime::GetCurrentTime();
    const int origem = aberta->GetNumEpoca();
    const int pai = aberta->GetIDPai();
    TabHora::PartesCopia partes;
    partes.fill(1);
    const QString sigla = m_pNome->currentText();
    // The new term as the term form makes it (a week of the same term, from a week).
    const auto cria = [&] {
        OrvoCursorEpoca cursor(m_pTabHora);
        int nova = -1;
        if (!cursor.CopiaEpoca(sigla, data.GetYear(), data.GetMonth(), data.GetDay(), origem, partes, pai,
                               &nova))
            return -1;
        return nova;
    };
    CWaitCursor espera;
    // The term and the open timetables written into it go in one transaction: a refused or failed
    // write leaves neither the term (in the database or the term list) nor any row, and every
    // window open with its edits marked, to be saved or given up later.
    const int nova = m_bGravar ? m_pTabHora->CriaEpocaComSolucao(pai, cria,
                                                                 [this] {
                                                                     if (m_AntesDeGravar)
                                                                         m_AntesDeGravar();
                                                                     return true;
                                                                 })
                               : cria();
    if (nova < 0) {
        reject();
        return;
    }
    if (m_AntesDeAbrir)
        m_AntesDeAbrir();
    if (!m_pTabHora->MudaEpoca(nova, false)) {
        reject();
        return;
    }
    accept();
}

/*
 * Builds a page with one edit per file from the list of fields a derived page gives, and keeps the
 * wizard's slots in step with what the edits hold. m_Campos and m_Edits run in parallel, so one
 * index finds both the field and its edit. A focus event marks an edit as the target of the browse
 * button; the chosen path is set as its text, and the text change then stores it in the wizard.
 */
#include "interchangeui/ImportFicheirosPage.h"

#include "framework/DialogoFicheiro.h"
#include "interchangeui/ImportWizard.h"

#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString EscolheComDialogo(QWidget* parent) {
    return CDialogoFicheiro::EscolheAbrir(parent, QString(), QString(),
                                          QStringLiteral("Ficheiros XML (*.xml);;Todos os ficheiros (*.*)"));
}

// A function's static variable is made at first use, so the chooser is ready whenever it is called
// or replaced.
CImportFicheirosPage::EscolheFicheiro& Escolhe() {
    static CImportFicheirosPage::EscolheFicheiro escolhe = EscolheComDialogo;
    return escolhe;
}

} // namespace

// An empty function restores the real dialog, so the stored chooser can always be called.
void CImportFicheirosPage::SetEscolheFicheiro(EscolheFicheiro escolhe) {
    Escolhe() = escolhe ? std::move(escolhe) : EscolheFicheiro(EscolheComDialogo);
}

CImportFicheirosPage::CImportFicheirosPage(CImportWizard* wizard, const QString& titulo, const QString& texto,
                                           const std::vector<SCampo>& campos, bool todosNecessarios)
    : QWizardPage(wizard), m_pWizard(wizard), m_Campos(campos), m_bTodosNecessarios(todosNecessarios) {
    setTitle(titulo);
    auto* introducao = new QLabel(texto, this);
    introducao->setWordWrap(true);
    auto* grupo = new QGroupBox(QStringLiteral("Ficheiros XML"), this);
    auto* formulario = new QFormLayout;
    for (size_t i = 0; i < m_Campos.size(); ++i) {
        auto* edit = new QLineEdit(grupo);
        edit->setObjectName(QString::number(m_Campos[i].id));
        edit->setMinimumWidth(300);
        // The page filters the events of its edits to learn which one last had the focus.
        edit->installEventFilter(this);
        // The index is captured by value because the loop variable is gone by the time the signal
        // arrives.
        connect(edit, &QLineEdit::textChanged, this, [this, i] { Alterado(i); });
        auto* rotulo = new QLabel(m_Campos[i].rotulo, grupo);
        rotulo->setBuddy(edit);
        formulario->addRow(rotulo, edit);
        m_Edits.push_back(edit);
    }
    m_pProcurar = new QPushButton(QStringLiteral("&Procurar..."), grupo);
    m_pProcurar->setObjectName(QStringLiteral("1041"));
    // The button must not take the focus from the edit it fills.
    m_pProcurar->setFocusPolicy(Qt::NoFocus);
    connect(m_pProcurar, &QPushButton::clicked, this, &CImportFicheirosPage::Procura);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_pProcurar);
    auto* dentro = new QVBoxLayout(grupo);
    dentro->addLayout(formulario);
    dentro->addLayout(botoes);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(introducao);
    layout->addWidget(grupo);
    layout->addStretch(1);
}

// Searches by slot since the order on the page may differ from the slots; null when no field uses
// the slot.
QLineEdit* CImportFicheirosPage::GetEdit(int slot) const {
    for (size_t i = 0; i < m_Campos.size(); ++i)
        if (m_Campos[i].slot == slot)
            return m_Edits[i];
    return nullptr;
}

bool CImportFicheirosPage::isComplete() const {
    if (!m_bTodosNecessarios)
        return true;
    // Asks the wizard and not the edits, so text that names no existing file counts as missing.
    for (const SCampo& c : m_Campos)
        if (m_pWizard->GetFileName(c.slot).isEmpty())
            return false;
    return true;
}

bool CImportFicheirosPage::eventFilter(QObject* objecto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(objecto)) {
            m_pAlvo = edit;
            edit->selectAll();
        }
    // The event is passed on, so the edit still handles its focus as usual.
    return QWizardPage::eventFilter(objecto, evento);
}

// Runs at each change of the text, typed or set. While a path is being typed it names no file yet,
// so the slot is emptied until the path is whole.
void CImportFicheirosPage::Alterado(size_t indice) {
    const QString texto = m_Edits[indice]->text();
    m_pWizard->SetFileName(m_Campos[indice].slot, QFileInfo(texto).isFile() ? texto : QString());
    emit completeChanged();
    // No edit is the target until one has had the focus.
    if (m_pAlvo) {
        m_pAlvo->deselect();
        m_pAlvo->setCursorPosition(static_cast<int>(texto.size()));
    }
}

void CImportFicheirosPage::Procura() {
    // The edit may go while the dialog is open (the wizard closed under it).
    QPointer<QLineEdit> alvo = m_pAlvo;
    const QString caminho = Escolhe()(this);
    if (caminho.isEmpty() || !alvo)
        return;
    // Setting the text emits textChanged, so Alterado stores the path before the focus moves.
    alvo->setText(caminho);
    // Moving the focus makes the next edit the target, so repeated clicks fill the files in order.
    // The bound i + 1 leaves the last edit as it is, having none after it.
    for (size_t i = 0; i + 1 < m_Edits.size(); ++i)
        if (m_Edits[i] == alvo) {
            m_Edits[i + 1]->setFocus();
            break;
        }
}

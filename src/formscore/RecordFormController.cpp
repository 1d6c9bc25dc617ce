/*
 * Runs one record of a form through showing, editing, saving, inserting, deleting and moving, with
 * the controls behind Campos and the records behind Tabela. Its state is the read-only flag,
 * m_nEstado (Vazio: nothing to write, Mostrado: a save updates, Novo: a save inserts) and
 * m_bRecusado, which remembers a refused save. Moving, inserting and leaving edit mode save first
 * and stop if that is refused; ShowRecord then reloads the fields and sets the state anew.
 */
#include "formscore/RecordFormController.h"

#include "platform/MessageHandler.h"
#include "store/OrvoCursor.h"

// Without a cursor the table counts as empty, so the controller can work before the form has made
// one.
int RecordFormController::TabelaCursor::GetCount() const {
    return m_pCursor ? m_pCursor->GetCount() : 0;
}

int RecordFormController::TabelaCursor::GetPosicao() const {
    return m_pCursor ? m_pCursor->GetPosicao() : 0;
}

void RecordFormController::TabelaCursor::MoveNext() {
    if (m_pCursor)
        m_pCursor->MoveNext();
}

void RecordFormController::TabelaCursor::MovePrev() {
    if (m_pCursor)
        m_pCursor->MovePrev();
}

void RecordFormController::TabelaCursor::MoveFirst() {
    if (m_pCursor)
        m_pCursor->MoveFirst();
}

void RecordFormController::TabelaCursor::MoveLast() {
    if (m_pCursor)
        m_pCursor->MoveLast();
}

void RecordFormController::TabelaCursor::Apaga() {
    if (m_pCursor)
        m_pCursor->Apaga();
}

RecordFormController::RecordFormController(Campos* campos, Tabela* tabela)
    : m_pCampos(campos), m_pTabela(tabela) {}

QString RecordFormController::TextoModo() const {
    return m_bReadOnly ? QStringLiteral("Leitura") : QStringLiteral("Edição");
}

QString RecordFormController::TextoContador(const QString& formato) const {
    const int posicao = m_pTabela ? m_pTabela->GetPosicao() : 0;
    const int total = m_pTabela ? m_pTabela->GetCount() : 0;
    // The first %d is gone when the second is searched for: %d de %d [ Sala ] at position 3 of 12
    // becomes 3 de 12 [ Sala ].
    QString texto = formato;
    const qsizetype primeiro = texto.indexOf(QLatin1String("%d"));
    if (primeiro >= 0)
        texto.replace(primeiro, 2, QString::number(posicao));
    const qsizetype segundo = texto.indexOf(QLatin1String("%d"));
    if (segundo >= 0)
        texto.replace(segundo, 2, QString::number(total));
    return texto;
}

void RecordFormController::Inicia() {
    m_pCampos->ApplyReadOnly(m_bReadOnly);
    m_nEstado = Vazio;
}

void RecordFormController::ShowRecord() {
    m_bRecusado = false;
    m_pCampos->ClearFields();
    m_nEstado = m_pCampos->ShowFields() ? Mostrado : Vazio;
}

bool RecordFormController::SaveRecord() {
    if (m_nEstado == Vazio || m_bReadOnly) {
        m_bRecusado = false;
        return true;
    }
    if (!m_pCampos->CaixasAceitam()) {
        m_bRecusado = true;
        return false;
    }
    // An unfit key does not count as a refusal: nothing is written, yet true lets the command go
    // on.
    if (!m_pCampos->FieldsValid()) {
        m_bRecusado = false;
        return true;
    }
    // Asked again at the write: what refuses it may have begun since F7 (an optimisation run).
    if (!m_pCampos->EdicaoPermitida()) {
        m_bRecusado = true;
        return false;
    }
    // A refused insert stays a new record: the fields hold what was typed, not the cursor's record.
    const bool gravado = m_nEstado == Novo ? m_pCampos->InsertFields() : m_pCampos->UpdateFields();
    m_bRecusado = !gravado;
    if (gravado && m_nEstado == Novo)
        m_nEstado = Mostrado;
    return gravado;
}

QString RecordFormController::TextoPerguntaRecusado(const QString& titulo) {
    return QStringLiteral("%1: o registo não foi gravado.\nQuer gravar ?").arg(titulo);
}

// A first refusal merely stops the command; the question comes at the next attempt, when
// m_bRecusado is set. Any answer but yes or no keeps the typed record.
bool RecordFormController::Deixa() {
    if (!m_bRecusado || m_bReadOnly)
        return SaveRecord();
    switch (m_pCampos->PerguntaRecusado()) {
    case IDYES:
        return SaveRecord();
    case IDNO:
        Escape();
        return true;
    default:
        return false;
    }
}

bool RecordFormController::ExigeEdicao() const {
    if (!m_bReadOnly)
        return true;
    MessageBeep(MB_ICONWARNING);
    return false;
}

void RecordFormController::InsertRecord() {
    if (!ExigeEdicao() || !SaveRecord())
        return;
    ShowRecord();
    m_pCampos->ClearFields();
    // Set last, because ShowRecord sets the state itself.
    m_nEstado = Novo;
}

void RecordFormController::DeleteRecord() {
    if (!ExigeEdicao())
        return;
    // A new record is not in the table yet, so the cursor's record is shown again and nothing is
    // deleted.
    if (m_nEstado == Novo) {
        m_nEstado = Mostrado;
        ShowRecord();
        return;
    }
    if (!m_pCampos->EdicaoPermitida())
        return;
    if (m_pTabela)
        m_pTabela->Apaga();
    ShowRecord();
    // With the table empty, what is typed next must be inserted; in Vazio, SaveRecord would skip
    // it.
    if (!m_pTabela || m_pTabela->GetCount() == 0)
        m_nEstado = Novo;
}

void RecordFormController::Editar() {
    if (m_bReadOnly && !m_pCampos->EdicaoPermitida())
        return;
    // The save has to precede the flip of m_bReadOnly, since SaveRecord writes nothing in read
    // mode.
    if (!m_bReadOnly) {
        if (!SaveRecord())
            return;
        ShowRecord();
    }
    m_bReadOnly = !m_bReadOnly;
    m_pCampos->ApplyReadOnly(m_bReadOnly);
    if (!m_bReadOnly && (!m_pTabela || m_pTabela->GetCount() == 0))
        m_nEstado = Novo;
}

void RecordFormController::Move(Movimento movimento) {
    if (!Deixa())
        return;
    if (m_pTabela) {
        switch (movimento) {
        case Anterior:
            m_pTabela->MovePrev();
            break;
        case Seguinte:
            m_pTabela->MoveNext();
            break;
        case Primeiro:
            m_pTabela->MoveFirst();
            break;
        case Ultimo:
            m_pTabela->MoveLast();
            break;
        }
    }
    ShowRecord();
}

void RecordFormController::Escape() {
    ShowRecord();
}

// Does not save: a caller that wants the typed record written must run Deixa first.
void RecordFormController::ForcaLeitura() {
    if (m_bReadOnly)
        return;
    m_bReadOnly = true;
    m_pCampos->ApplyReadOnly(true);
}

bool RecordFormController::Fecha() {
    return Deixa();
}

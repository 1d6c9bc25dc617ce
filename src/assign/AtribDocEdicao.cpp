// Editing the assignment document: the current record and its edit buffer, read and edit mode,
// the undo list, the division numbers of new assignments and the replication over calendar weeks.
#include "assign/AtribDoc.h"

#include "assign/AtribObserver.h"
#include "assign/AtribRegras.h"
#include "assign/CursorEspera.h"
#include "assign/OrvoCommandEx.h"
#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "store/CodigoValidacao.h"
#include "store/TabHora.h"

#include <algorithm>

// Current record and edit buffer ------------------------------------------------------------------

CAtribDoc::SBuffer CAtribDoc::BufferDe(const DiscAtrib* disc) {
    SBuffer b;
    b.valores.alunos = disc->GetAlunos();
    b.valores.horas = disc->GetHorasMax();
    b.valores.numAulas = disc->GetNumAulas();
    b.valores.opcao = disc->IsOpcao();
    b.valores.nomeTurno = disc->GetNomeTurno();
    b.sala = disc->GetSalaPreferencial();
    b.valores.sala = b.sala ? b.sala->GetNome() : QString();
    const std::vector<unsigned>& duracoes = disc->GetDuracoes();
    const size_t n = std::min(duracoes.size(), static_cast<size_t>(std::max(0, disc->GetNumAulas())));
    b.duracoes.assign(duracoes.begin(), duracoes.begin() + static_cast<std::ptrdiff_t>(n));
    return b;
}

void CAtribDoc::CarregaBuffer(const DiscAtrib* disc) {
    m_Buffer = BufferDe(disc);
}

void CAtribDoc::SetDiscAtribActual(DiscAtrib* disc) {
    m_pDiscAtribActual = disc;
    if (disc)
        CarregaBuffer(disc);
}

void CAtribDoc::SetDiscAtribActual(const QString& descricao, const QString& turma) {
    SetDiscAtribActual(FindDiscAtrib(descricao, turma));
}

void CAtribDoc::SetDiscTurmasActual(DiscTurmas* discTurmas) {
    m_pDiscTurmasActual = discTurmas;
}

void CAtribDoc::SetDiscTurmasActual(const QString& descricao) {
    m_pDiscTurmasActual = FindDiscTurmas(descricao);
}

void CAtribDoc::SetProfessorActual(ProfessorHorario* professor) {
    m_pProfessorActual = professor;
}

ProfessorHorario* CAtribDoc::SetProfessorActual(int numero) {
    m_pProfessorActual = FindProfessorHorario(numero);
    return m_pProfessorActual;
}

void CAtribDoc::SetTurmaActual(TurmaHorario* turma) {
    m_pTurmaActual = turma;
}

void CAtribDoc::SetTurmaActual(const QString& sigla) {
    m_pTurmaActual = FindTurmaHorario(sigla);
}

void CAtribDoc::LimpaSeleccao() {
    SetDiscAtribActual(QString(), QString());
    SetDiscTurmasActual(QString());
    SetProfessorActual(-1);
    SetTurmaActual(QString());
}

int CAtribDoc::GetDuracao(int i) const {
    return i >= 0 && i < GetNumDuracoes() ? static_cast<int>(m_Buffer.duracoes[static_cast<size_t>(i)]) : 0;
}

void CAtribDoc::SetDuracao(int i, int valor) {
    if (i >= 0 && i < GetNumDuracoes())
        m_Buffer.duracoes[static_cast<size_t>(i)] = static_cast<unsigned>(std::max(0, valor));
}

void CAtribDoc::SetValores(int alunos, double horas, int numAulas, bool opcao, const QString& nomeTurno) {
    if (horas != m_Buffer.valores.horas || numAulas != m_Buffer.valores.numAulas) {
        m_Buffer.valores.horas = horas;
        m_Buffer.valores.numAulas = numAulas;
        RedistribuiDuracoes();
    }
    m_Buffer.valores.alunos = alunos;
    m_Buffer.valores.opcao = opcao;
    m_Buffer.valores.nomeTurno = nomeTurno;
}

void CAtribDoc::RedistribuiDuracoes() {
    m_Buffer.duracoes.clear();
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetCurrentEpoca() : nullptr;
    if (!m_pDiscAtribActual || !epoca)
        return;
    m_Buffer.duracoes =
        DuracoesAulas(epoca->GetTempos_Hora(), m_Buffer.valores.horas, m_Buffer.valores.numAulas);
}

void CAtribDoc::ActualizaBuffer(const SValores& valores) {
    // SetValores recomputes the durations only when the hours or the number of lessons differ:
    // the command has already given the assignment the durations it keeps.
    SetValores(valores.alunos, valores.horas, valores.numAulas, valores.opcao, valores.nomeTurno);
    m_Buffer.sala =
        m_pTabHora && !valores.sala.isEmpty() ? m_pTabHora->GetSalaHorario(valores.sala) : nullptr;
    m_Buffer.valores.sala = m_Buffer.sala ? m_Buffer.sala->GetNome() : QString();
}

void CAtribDoc::MarcaAlteracao() {
    SetModifiedFlag(m_pDiscAtribActual && !(m_Buffer == BufferDe(m_pDiscAtribActual)));
}

std::vector<unsigned> CAtribDoc::DuracoesGravadas() const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetCurrentEpoca() : nullptr;
    std::vector<unsigned> duracoes = m_Buffer.duracoes;
    duracoes.resize(static_cast<size_t>(std::max(0, m_Buffer.valores.numAulas)), 0);
    if (epoca)
        CompletaUltimaDuracao(duracoes, TemposSemana(epoca->GetTempos_Hora(), m_Buffer.valores.horas));
    return duracoes;
}

CRegrasCarga::ECampo CAtribDoc::CampoRecusado() const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetCurrentEpoca() : nullptr;
    if (!epoca)
        return CRegrasCarga::ECampo::Nenhum;
    const SValores& v = m_Buffer.valores;
    // The durations are made only for a count the week holds.
    const CRegrasCarga::ECampo campo = CRegrasCarga::CampoRecusado(v.numAulas, v.horas, {}, *epoca);
    if (campo != CRegrasCarga::ECampo::Nenhum)
        return campo;
    return CRegrasCarga::CampoRecusado(v.numAulas, v.horas, DuracoesGravadas(), *epoca);
}

QString CAtribDoc::AlteraDuracao(int i, long long valor) {
    if (i < 0 || i >= GetNumDuracoes() || valor == m_Buffer.duracoes[static_cast<size_t>(i)])
        return QString();
    const QString invalida = QStringLiteral("<Duração inválida duma aula>");
    if (valor <= 0)
        return invalida;
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetCurrentEpoca() : nullptr;
    // The document's own rounding of the hours into time units.
    const long long permitido = epoca ? TemposSemana(epoca->GetTempos_Hora(), m_Buffer.valores.horas) : 0;
    // The other lessons as the buffer holds them, summed wide: a typed value may be of any size.
    long long soma = std::min(valor, permitido + 1);
    for (int r = 0; r < GetNumDuracoes(); ++r)
        if (r != i)
            soma += m_Buffer.duracoes[static_cast<size_t>(r)];
    if (!epoca || soma > permitido)
        return QStringLiteral("<Duração total das aulas>");
    const unsigned antes = m_Buffer.duracoes[static_cast<size_t>(i)];
    m_Buffer.duracoes[static_cast<size_t>(i)] = static_cast<unsigned>(valor);
    // No lesson, the last as its write completes it, longer than a day.
    if (!CRegrasCarga::DuracoesCabem(DuracoesGravadas(), *epoca)) {
        m_Buffer.duracoes[static_cast<size_t>(i)] = antes;
        return invalida;
    }
    MarcaAlteracao();
    return QString();
}

bool CAtribDoc::ConfirmaEdicao() {
    return GravaEdicao();
}

bool CAtribDoc::DeixaEdicao(const QString& pergunta, const std::function<bool()>& caixasAceitam) {
    if (IsEdicaoRecusada()) {
        switch (AskQuestion(pergunta, MB_YESNOCANCEL)) {
        case IDYES:
            break;
        case IDNO:
            OnEsc();
            SetModifiedFlag(false);
            return true;
        default:
            return false;
        }
    }
    // A field holding a text that is not a number (pasted) has given the buffer nothing: the
    // record is not written without it.
    if (caixasAceitam && !caixasAceitam())
        return false;
    return GravaEdicao();
}

bool CAtribDoc::GravaEdicao() {
    if (m_bLeitura || !m_bModificado)
        return true;
    bool gravado = true;
    if ((m_nTipoSeleccionado == 0 && m_nSeparador == 1) || (m_nTipoSeleccionado == 2 && m_nSeparador == 0))
        gravado = SaveDiscAtribActual();
    else if (m_nTipoSeleccionado == 3)
        gravado = SaveHorasDocente();
    m_bModificado = !gravado;
    m_bEdicaoRecusada = !gravado;
    return gravado;
}

bool CAtribDoc::SaveDiscAtribActual() {
    DiscAtrib* disc = m_pDiscAtribActual;
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetCurrentEpoca() : nullptr;
    if (!disc || !epoca)
        return true;
    // What the load would leave out is not written: the record stays, to be corrected.
    switch (CampoRecusado()) {
    case CRegrasCarga::ECampo::NumAulas:
        ShowErrorBox(QStringLiteral("Valor impossivel. "), QStringLiteral("<Nº Aulas>"), QString());
        return false;
    case CRegrasCarga::ECampo::Horas:
        ShowErrorBox(QStringLiteral("Valor impossivel. "), QStringLiteral("<Horas-Total>"), QString());
        return false;
    case CRegrasCarga::ECampo::Duracao:
        ShowErrorBox(QStringLiteral("Valor impossivel. "), QStringLiteral("<Duração inválida duma aula>"),
                     QString());
        return false;
    case CRegrasCarga::ECampo::Nenhum:
        break;
    }
    if (!m_Escrita.VerificaGravavel())
        return false;
    const SValores& v = m_Buffer.valores;
    const bool encolhe = v.horas < disc->GetHorasMax() || v.numAulas < disc->GetNumAulas();
    GrupoDisc* grupo = disc->GetGrupo();
    const bool saiDoGrupo = grupo && (v.numAulas != disc->GetNumAulas() || v.horas != disc->GetHorasMax());
    const std::vector<unsigned> duracoes = DuracoesGravadas();

    // The rows are written from a copy holding the new values; the assignment itself changes only
    // once they are committed, so that a failed write leaves it as it was.
    DiscAtrib novo(*disc);
    novo.SetAlunos(v.alunos);
    novo.SetHorasMax(v.horas);
    novo.SetNumAulas(v.numAulas);
    novo.SetOpcao(v.opcao);
    novo.SetSalaPreferencial(m_Buffer.sala);
    novo.SetNomeTurno(v.nomeTurno);
    novo.SetDuracoes(duracoes);
    CEscritaAtrib::CExecucao execucao(m_Escrita);
    bool escrito = m_Escrita.Junta() && m_pTabHora->CopiaDiscTurma(&novo, epoca) &&
                   m_pTabHora->CopiaDuracaoAulas(&novo, epoca) &&
                   (!encolhe || m_pTabHora->ApagaAulasDisciplina(disc, GetNumEpoca()));
    if (!escrito)
        m_Escrita.Falhou();
    else if (saiDoGrupo)
        DeleteDiscGrupo(disc, grupo);
    if (!execucao.Termina())
        return false;

    if (encolhe)
        ApagarAulasDisc(disc);
    disc->SetAlunos(v.alunos);
    disc->SetHorasMax(v.horas);
    disc->SetNumAulas(v.numAulas);
    disc->SetOpcao(v.opcao);
    disc->SetSalaPreferencial(m_Buffer.sala);
    disc->SetNomeTurno(v.nomeTurno);
    disc->SetDuracoes(duracoes);
    m_Buffer.duracoes = duracoes;
    if (saiDoGrupo)
        disc->LeaveGrupo();
    return true;
}

bool CAtribDoc::SaveHorasDocente() {
    ProfessorHorario* professor = m_pProfessorActual;
    if (!professor || !m_pTabHora)
        return true;
    if (!m_Escrita.VerificaGravavel())
        return false;
    const int numEpoca = GetNumEpoca();
    CEscritaAtrib::CExecucao execucao(m_Escrita);
    m_Escrita.Escreve([&] {
        for (const DiscAtrib* disc : professor->GetDiscAtribs()) {
            const QVariantList chave{numEpoca,
                                     professor->GetNumero(),
                                     disc->GetTurma() ? disc->GetTurma()->GetNome() : QString(),
                                     disc->GetSiglaDisciplina(),
                                     disc->GetTipoAula().GetSigla(),
                                     disc->GetNumDivisao()};
            const QString filtro = QStringLiteral(
                "NumEpoca=? AND NumDoc=? AND Turma=? AND Disciplina=? AND TipoAula=? AND Turno=?");
            if (m_pTabHora->TemLinhas(QStringLiteral("SELECT 1 FROM AtribuicaoDocentes WHERE ") + filtro,
                                      chave))
                m_pTabHora->ExecutaSQL(QStringLiteral("UPDATE AtribuicaoDocentes SET Percentagem=? WHERE ") +
                                           filtro,
                                       QVariantList{professor->GetHorasDisc(disc)} + chave);
            else
                m_pTabHora->ExecutaSQL(
                    QStringLiteral("INSERT INTO AtribuicaoDocentes (NumEpoca, NumDoc, Turma, "
                                   "Disciplina, TipoAula, Turno, Percentagem) VALUES (?, ?, ?, "
                                   "?, ?, ?, ?)"),
                    chave + QVariantList{professor->GetHorasDisc(disc)});
        }
    });
    return execucao.Termina();
}

void CAtribDoc::AlternaModo() {
    CCursorEspera espera;
    // A record whose write is refused keeps edit mode, still to be written.
    if (!m_bLeitura && !ConfirmaEdicao())
        return;
    m_bLeitura = !m_bLeitura;
    const std::vector<CAtribObserver*> vistas = m_Observers;
    for (CAtribObserver* v : vistas)
        v->OnModoAlterado(m_bLeitura);
    if (m_bLeitura)
        ClearUndo();
}

void CAtribDoc::OnEsc() {
    if (m_pDiscAtribActual) {
        CarregaBuffer(m_pDiscAtribActual);
        SetModifiedFlag(false);
    }
    auto it = std::find_if(m_Observers.begin(), m_Observers.end(),
                           [](const CAtribObserver* v) { return v->IsVistaAtribuicoes(); });
    UpdateAllViews(it != m_Observers.end() ? *it : nullptr);
}

bool CAtribDoc::IsListarActivo() const {
    if (m_nTipoSeleccionado < 0)
        return false;
    if (m_nTipoSeleccionado == 0 && m_nSeparador == 1)
        return false;
    return !(m_nTipoSeleccionado == 2 && m_nSeparador == 0);
}

// Undo list ---------------------------------------------------------------------------------------

void CAtribDoc::Anular() {
    if (m_Undo.empty() || !m_Escrita.VerificaGravavel())
        return;
    // An undo that would free what another window holds is refused; the command stays listed.
    std::vector<const TemHorario*> libertados;
    m_Undo.back()->LibertadosAoDesfazer(libertados);
    if (ValidaLiberta(libertados, CJanelasDetentoras::Anular) != VALIDACAO_OK)
        return;
    // The rows are put back by the command's journal, every row the Do changed again as it was
    // and nothing else written, in one transaction like the Do's; the model follows only once
    // they are committed. A refused undo changes nothing and its command stays listed, to be tried
    // again: what the editor shows is what the database holds.
    {
        CEscritaAtrib::CExecucao execucao(m_Escrita);
        m_Escrita.Repoe(m_Undo.back()->GetDiario());
        if (!execucao.Termina())
            return;
    }
    std::unique_ptr<COrvoCommandEx> comando = std::move(m_Undo.back());
    m_Undo.pop_back();
    m_Escrita.SetDesligada(true);
    comando->Undo();
    m_Escrita.SetDesligada(false);
}

bool CAtribDoc::UltimoComandoFeito() const {
    return !m_Undo.empty() && m_Undo.back()->IsDone();
}

int CAtribDoc::ValidaLiberta(const std::vector<const TemHorario*>& horarios,
                             CJanelasDetentoras::Operacao operacao) const {
    if (horarios.empty() || !m_pTabHora)
        return VALIDACAO_OK;
    return m_pTabHora->GetJanelasDetentoras().ValidaLiberta(horarios, m_pAberto.get(), operacao);
}

namespace {

// The timetables the commands of the undo list keep aside.
std::vector<const TemHorario*> RetidosPor(const std::vector<std::unique_ptr<COrvoCommandEx>>& comandos) {
    std::vector<const TemHorario*> retidos;
    for (const auto& comando : comandos)
        comando->Retidos(retidos);
    return retidos;
}

} // namespace

bool CAtribDoc::IsRetido(const TemHorario* horario) const {
    const std::vector<const TemHorario*> retidos = RetidosPor(m_Undo);
    return std::find(retidos.begin(), retidos.end(), horario) != retidos.end();
}

bool CAtribDoc::IsProfessorRetido(int numero) const {
    const std::vector<const TemHorario*> retidos = RetidosPor(m_Undo);
    return std::any_of(retidos.begin(), retidos.end(), [numero](const TemHorario* h) {
        const auto* professor = dynamic_cast<const ProfessorHorario*>(h);
        return professor && professor->GetNumero() == numero;
    });
}

void CAtribDoc::ClearUndo() {
    while (!m_Undo.empty())
        m_Undo.pop_back();
}

bool CAtribDoc::Executa(std::unique_ptr<COrvoCommandEx> comando, ERegra regra,
                        CJanelasDetentoras::Operacao operacao) {
    // An operation already refused runs nothing more: its refusal is said once.
    if (!comando || (m_pOperacao && m_pOperacao->recusada))
        return false;
    // Each refusal below ends the operation the command is a step of.
    auto recusa = [this] {
        if (m_pOperacao)
            m_pOperacao->recusada = true;
        return false;
    };
    if (!m_Escrita.VerificaGravavel())
        return recusa();
    // A command that would free what another window holds is refused before it changes anything.
    std::vector<const TemHorario*> libertados;
    comando->Libertados(libertados);
    if (ValidaLiberta(libertados, operacao) != VALIDACAO_OK)
        return recusa();
    // A refusal is said once memory is back as the database holds it.
    CEscritaAtrib::CCaixasNoFim caixas;
    CEscritaAtrib::CExecucao execucao(m_Escrita);
    m_Escrita.SetDiario(&comando->GetDiario());
    comando->Do();
    m_Escrita.SetDiario(nullptr);
    const bool falhou = m_Escrita.IsFalhada();
    if (!execucao.Termina(!falhou)) {
        // Nothing of it stays: the rows were rolled back, memory is put back without writing.
        m_Escrita.SetDesligada(true);
        comando->Undo();
        m_Escrita.SetDesligada(false);
        ++m_nDesfeitos;
        return recusa();
    }
    if (regra == ERegra::GuardaSeFeito && !comando->IsDone())
        return false;
    m_Undo.push_back(std::move(comando));
    return true;
}

bool CAtribDoc::UmaOperacao(const std::function<void()>& passos) {
    // Inside another operation the steps are its own.
    if (m_pOperacao) {
        passos();
        return !m_pOperacao->recusada;
    }
    SOperacao operacao{m_Undo.size(), false};
    m_pOperacao = &operacao;
    // A refusal is said once memory is back as the database holds it.
    CEscritaAtrib::CCaixasNoFim caixas;
    bool feita = false;
    {
        CEscritaAtrib::CExecucao execucao(m_Escrita);
        passos();
        feita = execucao.Termina(!operacao.recusada);
    }
    m_pOperacao = nullptr;
    if (feita)
        return true;
    // The rows were rolled back: the commands the steps listed go, undone in memory only, the last
    // first.
    if (m_Undo.size() > operacao.inicio) {
        m_Escrita.SetDesligada(true);
        while (m_Undo.size() > operacao.inicio) {
            std::unique_ptr<COrvoCommandEx> comando = std::move(m_Undo.back());
            m_Undo.pop_back();
            comando->Undo();
        }
        m_Escrita.SetDesligada(false);
        ++m_nDesfeitos;
    }
    return false;
}

// Division numbers and calendar weeks ----------------------------------------------------------------

int CAtribDoc::GetNumDivisao(int numEpoca, const QString& turma, const QString& disciplina, LessonType tipo,
                             const QString& nomeTurno) {
    if (!m_pTabHora || !m_pTabHora->GetDatabase())
        return -1;
    try {
        CADORecordset rs(m_pTabHora->GetDatabase());
        rs.Open(
            QStringLiteral("SELECT NumDivisao FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma=? AND "
                           "Disciplina=? AND TipoAula=? ORDER BY NumDivisao"),
            {numEpoca, turma, disciplina, tipo.GetSigla()});
        std::vector<int> divisoes;
        for (; !rs.IsEof(); rs.MoveNext()) {
            int divisao = 0;
            rs.GetFieldValueInt(QStringLiteral("NumDivisao"), divisao);
            divisoes.push_back(divisao);
        }
        return NumDivisaoLivre(divisoes, nomeTurno.isEmpty());
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return -1;
    }
}

namespace {

// The rows of a table that the current term holds under a filter, into term alvo.
void CopiaLinhas(TabHora* tab, const char* tabela, const char* colunas, const QString& filtro,
                 const QVariantList& chave, int alvo, int origem) {
    tab->ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE NumEpoca=?%2").arg(QLatin1String(tabela), filtro),
                    QVariantList{alvo} + chave);
    tab->ExecutaSQL(QStringLiteral("INSERT INTO %1 (NumEpoca, %2) SELECT ?, %2 FROM %1 WHERE NumEpoca=?%3")
                        .arg(QLatin1String(tabela), QLatin1String(colunas), filtro),
                    QVariantList{alvo, origem} + chave);
}

} // namespace

bool CAtribDoc::ReplicaCalendario(const std::vector<int>& epocas) {
    TEpoca* actual = m_pTabHora ? m_pTabHora->GetCurrentEpoca() : nullptr;
    if (!actual || !m_Escrita.VerificaGravavel())
        return false;
    CCursorEspera espera;
    const int origem = actual->GetNumEpoca();
    CEscritaAtrib::CExecucao execucao(m_Escrita);
    // Each store operation joins the transaction; the first that fails ends the replication.
    auto passo = [this](bool feito) {
        if (!feito)
            m_Escrita.Falhou();
        return feito;
    };
    for (int numero : epocas) {
        // The open term itself is never emptied.
        TEpoca* semana = numero != origem ? m_pTabHora->GetEpoca(numero) : nullptr;
        if (!semana || m_Escrita.IsFalhada())
            continue;
        if (!m_Escrita.Junta() || !passo(m_pTabHora->ApagaTabelasEpoca(numero, true)) ||
            !passo(m_pTabHora->CopiaDefinicaoEpoca(actual, semana)) ||
            !passo(m_pTabHora->CopiaParametros(origem, numero)) ||
            !passo(m_pTabHora->CopiaTabelaCores(origem, numero)))
            break;
        m_Escrita.Escreve([&] {
            CopiaLinhas(m_pTabHora, "LegendaSalas", "Sala, Px, Py, Impressao", QString(), {}, numero, origem);
            CopiaLinhas(m_pTabHora, "LegendaTurmas", "Turma, Px, Py, Impressao", QString(), {}, numero,
                        origem);
        });
        if (!passo(m_pTabHora->CopiaPlanoCursos(origem, numero)))
            break;
        for (TurmaHorario* turma : m_Turmas) {
            if (!turma->IsMarcado() || !passo(m_pTabHora->CopiaPreferenciasTurma(turma, semana)))
                continue;
            for (DiscAtrib* disc : turma->GetDiscAtribs()) {
                if (!disc->IsMarcado())
                    continue;
                const QVariantList chave{turma->GetNome(), disc->GetSiglaDisciplina(),
                                         disc->GetTipoAula().GetSigla(), disc->GetNumDivisao()};
                passo(m_pTabHora->CopiaDiscTurma(disc, semana)) &&
                    passo(m_pTabHora->CopiaDuracaoAulas(disc, semana));
                m_Escrita.Escreve([&] {
                    CopiaLinhas(
                        m_pTabHora, "EspacamentoDisciplinasEx",
                        "NumEspaco, Turma, Disciplina, TipoAula, Turno, EspacoDias, EspacoHoras, SoTurma, "
                        "Almoco, MesmaDisciplina",
                        QStringLiteral(" AND Turma=? AND Disciplina=? AND TipoAula=? AND Turno=?"), chave,
                        numero, origem);
                });
                passo(m_pTabHora->CopiaAulasDiscTurma(disc, semana)) &&
                    passo(m_pTabHora->CopiaGrupoDisciplinas(disc, semana)) &&
                    passo(m_pTabHora->CopiaPreferenciasDiscTurma(disc, semana));
                for (ProfessorHorario* professor : disc->GetProfessores()) {
                    if (!professor->IsMarcado())
                        continue;
                    passo(m_pTabHora->CopiaAtribuicaoDocente(professor, disc, semana)) &&
                        passo(m_pTabHora->CopiaAulasDocente(professor, semana)) &&
                        passo(m_pTabHora->CopiaPreferenciasDocente(professor, semana)) &&
                        passo(m_pTabHora->CopiaServicoDocente(professor, semana));
                }
            }
        }
    }
    return execucao.Termina();
}

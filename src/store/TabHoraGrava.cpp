// Saving timetables and consolidating a term.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADOOperacao.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "db/tables/EpocaSet.h"
#include "model/Aula.h"
#include "model/AulaApoio.h"
#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/Dia.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/Hora.h"
#include "model/LessonType.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/ComandosOptimizacao.h"
#include "store/EscritoresExportacao.h"
#include "store/RegrasCarga.h"
#include "store/VerificacaoGravacao.h"

#include <algorithm>
#include <map>

namespace {

struct SCelulaGrelha {
    int dia;
    const Hora* hora;
};

// The cells to write: those marked changed on a changed day of a changed grid.
std::vector<SCelulaGrelha> CelulasAlteradas(const GrelhaSemanal* grelha) {
    std::vector<SCelulaGrelha> celulas;
    if (!grelha || !grelha->IsAlterado())
        return celulas;
    for (int d = 1; d <= grelha->GetNumDias(); ++d) {
        const Dia& dia = grelha->GetDia(d);
        if (!dia.IsAlterado())
            continue;
        for (const Hora* hora : dia.GetCells()) {
            if (hora && hora->IsAlterada())
                celulas.push_back({d, hora});
        }
    }
    return celulas;
}

// After the commit: the written grid has nothing left to save.
void LimpaMarcas(GrelhaSemanal* grelha) {
    if (grelha && grelha->IsAlterado())
        grelha->ClearAlterado();
}

// After a class's commit, before its marks go: what its lessons brought to or took from a
// teacher's, a room's or its subjects' cells is written, so no later revert of the class takes it
// back; those timetables' marks owe it until their own save.
void GravaAulasTurma(const CSolucaoHorario* solucao, const TurmaHorario* turma) {
    std::vector<TemHorario*> outros(turma->GetDiscAtribs().begin(), turma->GetDiscAtribs().end());
    if (solucao) {
        outros.insert(outros.end(), solucao->GetProfessores().begin(), solucao->GetProfessores().end());
        outros.insert(outros.end(), solucao->GetSalas().begin(), solucao->GetSalas().end());
    }
    for (const SCelulaGrelha& c : CelulasAlteradas(turma->GetGrelha()))
        for (TemHorario* outro : outros)
            if (const Dia* dia = outro ? outro->GetGrelha()->FindDia(c.dia) : nullptr)
                if (Hora* celula = dia->GetHora(c.hora->GetHora()))
                    celula->GravaAulasTurma(turma);
}

// TipoHora of a class, teacher or assignment cell: 0 prohibited, else the preference level;
// -1 when the cell needs no row.
int TipoHoraCelula(const Hora* hora) {
    if (hora->IsProibida())
        return 0;
    return hora->GetEscolha() > 0 ? hora->GetEscolha() : -1;
}

bool ExisteLinha(CADODatabase* db, const QString& sql, const QVariantList& valores) {
    CADORecordset rs(db);
    rs.Open(sql, valores);
    long n = 0;
    rs.GetFieldValueLong(0, n);
    return n > 0;
}

void MostraErroBD(const CADOException& e) {
    ShowErrorBox(e.GetErrorMessage(), QString(), QString());
}

using CelulasTabela = std::vector<CLinhasLidas::SCelula>;

// The rows of each changed cell of a grid, as `linhas` makes them from the cell.
template <class F> CelulasTabela Celulas(const GrelhaSemanal* grelha, const QVariantList& dono, F&& linhas) {
    CelulasTabela celulas;
    for (const SCelulaGrelha& c : CelulasAlteradas(grelha))
        celulas.push_back({dono, c.dia, c.hora->GetHora(), linhas(c.dia, c.hora)});
    return celulas;
}

// The mark row of a class, teacher or assignment cell, when it needs one.
std::vector<QVariantList> LinhaMarca(const Hora* hora) {
    const int tipo = TipoHoraCelula(hora);
    return tipo >= 0 ? std::vector<QVariantList>{{tipo}} : std::vector<QVariantList>();
}

// A class cell's lessons: one row per assignment (two lessons of one assignment in a cell are one
// row, the later one's room and fixed mark kept).
std::vector<QVariantList> LinhasAulas(const Hora* hora) {
    std::vector<QVariantList> linhas;
    for (const Aula* aula : hora->GetAulas()) {
        const DiscAtrib* disc = aula->GetDiscAtrib();
        if (!disc)
            continue;
        const auto* aulaTurma = dynamic_cast<const AulaTurma*>(aula);
        const QString sala =
            (aulaTurma && aulaTurma->GetSala()) ? aulaTurma->GetSala()->GetNome() : QString();
        const int fixa = (aulaTurma && aulaTurma->IsFixa()) ? 1 : 0;
        QVariantList linha{disc->GetSiglaDisciplina(), disc->GetTipoAula().GetSigla(), disc->GetNumDivisao(),
                           fixa, sala};
        const auto mesma = std::find_if(linhas.begin(), linhas.end(), [&](const QVariantList& l) {
            return l[0] == linha[0] && l[1] == linha[1] && l[2] == linha[2];
        });
        if (mesma != linhas.end())
            *mesma = std::move(linha);
        else
            linhas.push_back(std::move(linha));
    }
    return linhas;
}

// A teacher cell's support lessons.
std::vector<QVariantList> LinhasApoio(const Hora* hora) {
    std::vector<QVariantList> linhas;
    for (const Aula* aula : hora->GetAulas())
        if (const auto* apoio = dynamic_cast<const AulaApoio*>(aula))
            linhas.push_back({apoio->GetCodigo()});
    return linhas;
}

// The changed cells of a timetable, table by table, as its saver writes them.
using CelulasHorario = std::vector<std::pair<CLinhasLidas::ETabela, CelulasTabela>>;

CelulasHorario CelulasDe(const TurmaHorario* turma) {
    const QVariantList dono{turma->GetNome()};
    return {{CLinhasLidas::Aulas,
             Celulas(turma->GetGrelha(), dono, [](int, const Hora* h) { return LinhasAulas(h); })},
            {CLinhasLidas::ProibicaoTurmas,
             Celulas(turma->GetGrelha(), dono, [](int, const Hora* h) { return LinhaMarca(h); })}};
}

CelulasHorario CelulasDe(const ProfessorHorario* professor) {
    const QVariantList dono{professor->GetNumero()};
    return {{CLinhasLidas::AulasApoio,
             Celulas(professor->GetGrelhaApoio(), dono, [](int, const Hora* h) { return LinhasApoio(h); })},
            {CLinhasLidas::ProibicaoDocentes,
             Celulas(professor->GetGrelha(), dono, [](int, const Hora* h) { return LinhaMarca(h); })}};
}

CelulasHorario CelulasDe(const SalaHorario* sala) {
    // What is written is what the loader puts back, whatever the cell holds.
    return {{CLinhasLidas::ProibicaoSalas,
             Celulas(sala->GetGrelha(), {sala->GetNome()}, [sala](int dia, const Hora* h) {
                 const int tipo = sala->GetTipoHoraMarca(dia, h->GetHora());
                 if (tipo == SalaHorario::SemMarca)
                     return std::vector<QVariantList>();
                 return std::vector<QVariantList>{{tipo, sala->GetTextoReserva(dia, h->GetHora())}};
             })}};
}

CelulasHorario CelulasDe(const DiscAtrib* disc) {
    const QVariantList dono{disc->GetTurma() ? disc->GetTurma()->GetNome() : QString(),
                            disc->GetSiglaDisciplina(), disc->GetTipoAula().GetSigla(),
                            disc->GetNumDivisao()};
    return {{CLinhasLidas::ProibicaoDisciplinas,
             Celulas(disc->GetGrelha(), dono, [](int, const Hora* h) { return LinhaMarca(h); })}};
}

// The columns of a timetable's legend row that the user edits, as memory holds them: its place,
// and a teacher's notes.
ColunasValores ColunasLegenda(const TemHorario* horario) {
    int px = 0;
    int py = 0;
    horario->GetPosicaoLegenda(px, py);
    ColunasValores colunas;
    if (const auto* professor = dynamic_cast<const ProfessorHorario*>(horario))
        colunas.emplace_back(QStringLiteral("Comentario"), professor->GetObservacoes());
    colunas.emplace_back(QStringLiteral("Px"), px);
    colunas.emplace_back(QStringLiteral("Py"), py);
    return colunas;
}

// Whether memory holds the legend row's columns as read; without a row read, as the load leaves a
// timetable that has none (its place at 1, 1, no notes).
bool LegendaComoLida(const TemHorario* horario) {
    const ColunasValores& lida = horario->GetLegendaLida();
    for (const auto& [coluna, valor] : ColunasLegenda(horario)) {
        QVariant anterior = coluna == QLatin1String("Comentario") ? QVariant(QString()) : QVariant(1);
        if (!lida.empty()) {
            const auto l =
                std::find_if(lida.begin(), lida.end(), [&](const auto& c) { return c.first == coluna; });
            if (l == lida.end())
                return false;
            anterior = l->second;
        }
        if (ValorComparavel(anterior) != ValorComparavel(valor))
            return false;
    }
    return true;
}

// Whether every changed cell of a timetable holds the rows read.
bool IsComoLido(const CLinhasLidas& lidas, const CelulasHorario& horario) {
    for (const auto& [t, celulas] : horario)
        for (const CLinhasLidas::SCelula& c : celulas)
            if (CLinhasLidas::Conteudo(t, c.linhas) !=
                lidas.ConteudoLido(t, CLinhasLidas::Chave(t, c.dono, c.dia, c.hora)))
                return false;
    return true;
}

} // namespace

bool TabHora::VerificaAlteracao() const {
    if (RecusaSoLeitura(QStringLiteral("Impossivel alterar. ")))
        return false;
    return ComandosOptimizacao::Passa(this, ComandosOptimizacao::AlteraDados);
}

bool TabHora::RecusaGravacao() const {
    // A file the user cannot write is read only: said once, before any timetable is tried.
    if (m_pDatabase && RecusaSoLeitura(QStringLiteral("Impossivel gravar. ")))
        return true;
    // The run changes the grids without a lock the savers could take, and its result is not the
    // user's until its window keeps it.
    return !ComandosOptimizacao::Passa(this, ComandosOptimizacao::GravaHorario);
}

void TabHora::EscreveCelulas(CLinhasLidas::ETabela t, const TEpoca* epoca, const QString& dono,
                             const std::vector<CLinhasLidas::SCelula>& celulas) {
    if (celulas.empty())
        return;
    QStringList onde{QStringLiteral("NumEpoca=?")};
    QStringList colunas{QStringLiteral("NumEpoca")};
    for (const QString& c :
         CLinhasLidas::ColunasDono(t) + QStringList{QStringLiteral("Dia"), QStringLiteral("Hora")}) {
        onde << NomeSql(c) + QStringLiteral("=?");
        colunas << NomeSql(c);
    }
    const QStringList dados = CLinhasLidas::ColunasDados(t);
    for (const QString& c : dados)
        colunas << NomeSql(c);
    const QString tabela = CLinhasLidas::Tabela(t);
    const QString apaga =
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, onde.join(QStringLiteral(" AND ")));
    const QString insere =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(tabela, colunas.join(QStringLiteral(", ")), SqlPlaceholders(colunas.size()));
    for (const CLinhasLidas::SCelula& c : celulas) {
        // A cell this program did not change, or that another program changed meanwhile, is not
        // written (the check lists the second kind).
        if (m_pVerificacao && m_pVerificacao->Decide(t, epoca, c, dono) != CVerificacaoGravacao::Escreve)
            continue;
        const QVariantList chave = QVariantList{epoca->GetNumEpoca()} + c.dono + QVariantList{c.dia, c.hora};
        ExecutaSQL(apaga, chave);
        for (const QVariantList& linha : c.linhas)
            ExecutaSQL(insere, chave + linha);
    }
}

void TabHora::EscreveLinhaLegenda(TemHorario* horario, const TEpoca* epoca, const QString& tabela,
                                  const ColunasValores& chave, const ColunasValores& proprias,
                                  const ColunasValores& marcas) {
    const bool epocaLida = m_pLidas && m_pLidas->IsDaEpoca(epoca);
    if (LeLinhas(m_pDatabase, tabela, {QStringLiteral("NumEpoca")}, chave, QString()).empty()) {
        ColunasValores linha = proprias;
        linha.insert(linha.end(), marcas.begin(), marcas.end());
        GravaLinhasAlteradas(m_pDatabase, tabela, chave, 0, {}, {linha});
    } else {
        if (epocaLida)
            ActualizaColunasAlteradas(m_pDatabase, tabela, chave, horario->GetLegendaLida(), proprias);
        // The marks are this program's record of its own outputs; another term's row is written
        // as memory holds it, as a copy is.
        const CVerificadorEscrita::Instala semVerificacao(m_pDatabase, nullptr);
        if (!epocaLida)
            ActualizaColunasAlteradas(m_pDatabase, tabela, chave, {}, proprias);
        ActualizaColunasAlteradas(m_pDatabase, tabela, chave, {}, marcas);
    }
    if (epocaLida)
        LimpaDepoisDeGravar([horario, proprias] { horario->SetLegendaLida(proprias); });
}

bool TabHora::GravaHorarioTurma(TurmaHorario* turma, const TEpoca* epoca) {
    // The refusal's reads and the write wait for another program's lock once.
    CADOOperacao operacao(m_pDatabase);
    if (!turma || !epoca || RecusaGravacao())
        return false;
    const int n = epoca->GetNumEpoca();
    const QString sigla = turma->GetNome();
    return ExecutaTransaccao([&] {
        for (const auto& [t, celulas] : CelulasDe(turma))
            EscreveCelulas(t, epoca, QStringLiteral("Turma ") + sigla, celulas);
        if (turma->IsGravar())
            EscreveLinhaLegenda(turma, epoca, QStringLiteral("LegendaTurmas"),
                                {{QStringLiteral("NumEpoca"), n}, {QStringLiteral("Turma"), sigla}},
                                ColunasLegenda(turma),
                                {{QStringLiteral("Impressao"), turma->IsAlterado() ? 1 : 0}});
        // The subject groups its edits took its assignments out of go with the class.
        GravaGruposTurma(turma, epoca);
        LimpaDepoisDeGravar([this, turma] {
            GravaAulasTurma(m_pSolucao, turma);
            LimpaMarcas(turma->GetGrelha());
            turma->ClearGravar();
            EsqueceGruposTurma(turma);
        });
        return true;
    });
}

bool TabHora::GravaHorarioProfessor(ProfessorHorario* professor, const TEpoca* epoca) {
    // The refusal's reads and the write wait for another program's lock once.
    CADOOperacao operacao(m_pDatabase);
    if (!professor || !epoca || RecusaGravacao())
        return false;
    const int n = epoca->GetNumEpoca();
    const int numero = professor->GetNumero();
    const bool activo = professor->GetProfessor() && professor->GetProfessor()->IsActiveInEpoca(epoca);
    return ExecutaTransaccao([&] {
        for (const auto& [t, celulas] : CelulasDe(professor))
            EscreveCelulas(t, epoca, QStringLiteral("Docente %1").arg(numero), celulas);
        // The notes row is written with what changed of it: a save that changed nothing of the
        // teacher's notes, legend or print mark writes none (HorasDadas is only their record of
        // the hours at that save; consolidation counts the stored term itself).
        if (activo && professor->IsGravar())
            EscreveLinhaLegenda(professor, epoca, QStringLiteral("ObservacoesDocente"),
                                {{QStringLiteral("NumEpoca"), n}, {QStringLiteral("NumDoc"), numero}},
                                ColunasLegenda(professor),
                                {{QStringLiteral("HorasDadas"), professor->GetHorasExtra()},
                                 {QStringLiteral("Impressao"), professor->IsAlterado() ? 1 : 0}});
        LimpaDepoisDeGravar([professor] {
            LimpaMarcas(professor->GetGrelhaApoio());
            LimpaMarcas(professor->GetGrelha());
            professor->ClearGravar();
        });
        return true;
    });
}

bool TabHora::GravaHorarioSala(SalaHorario* sala, const TEpoca* epoca) {
    // The refusal's reads and the write wait for another program's lock once.
    CADOOperacao operacao(m_pDatabase);
    if (!sala || !epoca || RecusaGravacao())
        return false;
    const int n = epoca->GetNumEpoca();
    const QString sigla = sala->GetNome();
    return ExecutaTransaccao([&] {
        if (sala->IsGravar())
            EscreveLinhaLegenda(sala, epoca, QStringLiteral("LegendaSalas"),
                                {{QStringLiteral("NumEpoca"), n}, {QStringLiteral("Sala"), sigla}},
                                ColunasLegenda(sala),
                                {{QStringLiteral("Impressao"), sala->IsAlterado() ? 1 : 0}});
        for (const auto& [t, celulas] : CelulasDe(sala))
            EscreveCelulas(t, epoca, QStringLiteral("Sala ") + sigla, celulas);
        LimpaDepoisDeGravar([sala] {
            sala->ClearGravar();
            LimpaMarcas(sala->GetGrelha());
        });
        return true;
    });
}

bool TabHora::GravaHorarioDisciplina(DiscAtrib* disc, const TEpoca* epoca) {
    // The refusal's reads and the write wait for another program's lock once.
    CADOOperacao operacao(m_pDatabase);
    if (!disc || !epoca || RecusaGravacao())
        return false;
    const int n = epoca->GetNumEpoca();
    const QString sigla = disc->GetTurma() ? disc->GetTurma()->GetNome() : QString();
    const QVariantList assinatura{n, sigla, disc->GetSiglaDisciplina(), disc->GetTipoAula().GetSigla(),
                                  disc->GetNumDivisao()};
    return ExecutaTransaccao([&] {
        for (const auto& [t, celulas] : CelulasDe(disc))
            EscreveCelulas(t, epoca, QStringLiteral("Turma %1, %2").arg(sigla, disc->GetDescricao()),
                           celulas);
        // The legend row is written as the other timetables' are; an assignment without one gets
        // it at its first save.
        if (disc->IsGravar() ||
            !ExisteLinha(
                m_pDatabase,
                QStringLiteral("SELECT COUNT(*) FROM LegendaDisciplinas WHERE NumEpoca=? AND Turma=? AND "
                               "Disciplina=? AND TipoAula=? AND NumDivisao=?"),
                assinatura)) {
            int px = 0;
            int py = 0;
            disc->GetPosicaoLegenda(px, py);
            EscreveLinhaLegenda(disc, epoca, QStringLiteral("LegendaDisciplinas"),
                                {{QStringLiteral("NumEpoca"), n},
                                 {QStringLiteral("Turma"), sigla},
                                 {QStringLiteral("Disciplina"), disc->GetSiglaDisciplina()},
                                 {QStringLiteral("TipoAula"), disc->GetTipoAula().GetSigla()},
                                 {QStringLiteral("NumDivisao"), disc->GetNumDivisao()}},
                                {{QStringLiteral("Px"), px}, {QStringLiteral("Py"), py}},
                                {{QStringLiteral("Impressao"), disc->IsAlterado() ? 1 : 0}});
        }
        LimpaDepoisDeGravar([disc] {
            LimpaMarcas(disc->GetGrelha());
            disc->ClearGravar();
        });
        return true;
    });
}

bool TabHora::IsSolucaoAlterada() const {
    if (!m_pSolucao || !m_pLidas->IsDaEpoca(m_pEpoca))
        return true;
    const auto alterada = [this](const CelulasHorario& horario) { return !IsComoLido(*m_pLidas, horario); };
    for (const TurmaHorario* turma : m_pSolucao->GetTurmas())
        if (turma && alterada(CelulasDe(turma)))
            return true;
    for (const ProfessorHorario* professor : m_pSolucao->GetProfessores())
        if (professor && alterada(CelulasDe(professor)))
            return true;
    for (const SalaHorario* sala : m_pSolucao->GetSalas())
        if (sala && alterada(CelulasDe(sala)))
            return true;
    return false;
}

bool TabHora::IsComoGuardado(const TemHorario* horario) const {
    if (!horario || !m_pLidas->IsDaEpoca(m_pEpoca))
        return false;
    // A teacher's, a room's or a subject's lessons are the classes' rows: a class lesson that came
    // or went, other than in its class's cells put back, is a change, saved or not (another
    // window's, in the very hour put back too), that the timetable's marks still owe (its hours,
    // its print).
    const auto* turma = dynamic_cast<const TurmaHorario*>(horario);
    if (!turma)
        for (const SCelulaGrelha& c : CelulasAlteradas(horario->GetGrelha()))
            if (c.hora->IsAulasAlteradas())
                return false;
    const auto* professor = dynamic_cast<const ProfessorHorario*>(horario);
    CelulasHorario proprias;
    if (turma) {
        if (TemGruposPorGravar(turma))
            return false;
        proprias = CelulasDe(turma);
    } else if (professor) {
        proprias = CelulasDe(professor);
    } else if (const auto* sala = dynamic_cast<const SalaHorario*>(horario)) {
        proprias = CelulasDe(sala);
    } else if (const auto* disc = dynamic_cast<const DiscAtrib*>(horario)) {
        proprias = CelulasDe(disc);
    }
    return IsComoLido(*m_pLidas, proprias) && LegendaComoLida(horario);
}

void TabHora::LimpaDepoisDeGravar(std::function<void()> limpeza) {
    if (m_pLimpezasAdiadas)
        m_pLimpezasAdiadas->push_back(std::move(limpeza));
    else
        limpeza();
}

bool TabHora::ExecutaTransaccao(const std::function<bool()>& passos) {
    // Inside a save already: one more level of it, checked by the save's own check.
    if (m_pVerificacao)
        return ExecutaNivel(passos);
    CVerificacaoGravacao verificacao(m_pDatabase, m_pLidas.get(), m_nVersaoLida);
    for (;;) {
        bool porConflitos = false;
        bool feito = false;
        {
            m_pVerificacao = &verificacao;
            const CVerificadorEscrita::Instala instala(m_pDatabase, &verificacao);
            const struct SRepoe {
                TabHora* tab;
                ~SRepoe() { tab->m_pVerificacao = nullptr; }
            } repoe{this};
            feito = ExecutaNivel([&] {
                verificacao.IniciaPassagem();
                if (!passos())
                    return false;
                std::optional<std::function<void()>> depois = verificacao.ConcluiPassagem();
                if (!depois) {
                    porConflitos = true;
                    return false;
                }
                LimpaDepoisDeGravar(std::move(*depois));
                return true;
            });
        }
        if (!porConflitos)
            return feito;
        // Asked with the database free: nothing of this save holds a lock meanwhile.
        if (AskQuestion(verificacao.Pergunta(), MB_YESNO) != IDYES)
            return false;
        verificacao.Aceita();
    }
}

bool TabHora::ExecutaNivel(const std::function<bool()>& passos) {
    std::vector<std::function<void()>> propria;
    std::vector<std::function<void()>>* const exterior = m_pLimpezasAdiadas;
    std::vector<std::function<void()>>* const lista = exterior ? exterior : &propria;
    const size_t antes = lista->size();
    m_pLimpezasAdiadas = lista;
    bool feito = false;
    try {
        CADOTransaction transaccao(BD());
        if (passos()) {
            transaccao.Commit();
            feito = true;
        }
    } catch (const CADOException& e) {
        if (m_bPropagaErrosBD) {
            // The whole operation ends: its caller shows the error once.
            m_pLimpezasAdiadas = exterior;
            lista->resize(antes);
            throw;
        }
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    } catch (...) {
        m_pLimpezasAdiadas = exterior;
        lista->resize(antes);
        throw;
    }
    m_pLimpezasAdiadas = exterior;
    if (!feito) {
        lista->resize(antes);
        return false;
    }
    if (!exterior)
        for (const auto& alteracao : propria)
            alteracao();
    return true;
}

bool TabHora::GravaSolucaoEpoca(int numEpoca) {
    TEpoca* epoca = GetEpoca(numEpoca);
    CADOOperacao operacao(m_pDatabase);
    if (!epoca || !m_pSolucao || RecusaGravacao())
        return false;
    // A saver that commits its own part clears its marks at once; inside the whole write a later
    // failure rolls that part back too, so every mark waits for the commit of the whole.
    return ExecutaTransaccao([&] { return m_pSolucao->GravaHorarios(this, epoca); });
}

void TabHora::GravaEpocaInicio() {
    if (!m_pEpoca || !m_pDatabase)
        return;
    try {
        ExecutaSQL(QStringLiteral("UPDATE Definicoes SET EpocaInicio=?"), {m_pEpoca->GetNumEpoca()});
        m_nEpocaInicioGravada = m_pEpoca->GetNumEpoca();
    } catch (const CADOException& e) {
        MostraErroBD(e);
    }
}

// Consolidation ----------------------------------------------------------------------------------

namespace {

// The teachers a stored term knows (an assignment, a service or a support lesson there): those its
// load gives a timetable, whatever rows a save has written for them since.
const QString kDocentesDaEpoca = QStringLiteral(
    "SELECT NumDoc FROM AtribuicaoDocentes WHERE NumEpoca=? UNION SELECT NumDoc FROM ServicoDocente "
    "WHERE NumEpoca=? UNION SELECT NumDoc FROM AulasApoio WHERE NumEpoca=?");

// Per teacher and cell of the stored term, the smallest share he has of the lessons there: the
// lessons of the term's grid whose assignment exists, as the load takes them.
const QString kCelulasDocentes = QStringLiteral(
    "SELECT d.NumDoc, a.Hora, MIN(COALESCE(d.Percentagem, 0)) FROM Aulas a JOIN AtribuicaoDocentes d "
    "ON d.NumEpoca=a.NumEpoca AND d.Turma=a.Turma AND d.Disciplina=a.Disciplina AND "
    "d.TipoAula=a.TipoAula AND d.Turno=a.NumTurno WHERE a.NumEpoca=? AND a.Dia BETWEEN 1 AND ? AND "
    "a.Hora BETWEEN 1 AND ? AND EXISTS (SELECT 1 FROM AtribuicaoDisciplinas x WHERE "
    "x.NumEpoca=a.NumEpoca AND x.Turma=a.Turma AND x.Disciplina=a.Disciplina AND "
    "x.TipoAula=a.TipoAula AND x.NumDivisao=a.NumTurno) GROUP BY d.NumDoc, a.Dia, a.Hora");

} // namespace

void TabHora::LeHorasDadas(const TEpoca* epoca, std::vector<std::pair<Professor*, double>>& horas) const {
    const int numEpoca = epoca->GetNumEpoca();
    CEpocaSet definicao(BD());
    definicao.SetFilter(QStringLiteral("NumEpoca=?"), {numEpoca});
    definicao.Open();
    if (definicao.IsEof())
        return;
    const int dias = definicao.m_Numero_Dias;
    const int numHoras = definicao.m_Numero_Horas;
    // Time units per hour the load would not take count as 1, as the load makes them.
    const double temposHora = CRegrasCarga::IsTemposHoraValido(definicao.m_Tempos_Hora, dias, numHoras)
                                  ? definicao.m_Tempos_Hora.Value()
                                  : 1.0;
    const int inicioNoite = definicao.m_Inicio_Noite;
    const double creditoNoite = definicao.m_Creditos_Noite;

    // The teacher's extra hours as his timetable counts them: each cell he teaches in adds his
    // share (at most the whole), night cells times the night credit.
    std::map<int, double> unidades;
    CADORecordset docentes(BD());
    docentes.Open(kDocentesDaEpoca, {numEpoca, numEpoca, numEpoca});
    for (; !docentes.IsEof(); docentes.MoveNext()) {
        long numero = 0;
        docentes.GetFieldValueLong(0, numero);
        unidades.emplace(static_cast<int>(numero), 0.0);
    }
    CADORecordset celulas(BD());
    celulas.Open(kCelulasDocentes, {numEpoca, dias, numHoras});
    for (; !celulas.IsEof(); celulas.MoveNext()) {
        long numero = 0;
        int hora = 0;
        int percentagem = 0;
        celulas.GetFieldValueLong(0, numero);
        celulas.GetFieldValueInt(1, hora);
        celulas.GetFieldValueInt(2, percentagem);
        double valor = std::min(percentagem, 100) / 100.0;
        if (TEpoca::IsHoraNoite(inicioNoite, hora))
            valor *= creditoNoite;
        unidades[static_cast<int>(numero)] += valor;
    }
    for (const auto& [numero, total] : unidades) {
        Professor* professor = GetProfessor(numero);
        if (!professor || !professor->IsActiveInEpoca(epoca))
            continue;
        double contratadas = 0.0;
        CADORecordset contrato(BD());
        contrato.Open(QStringLiteral("SELECT Numero_Horas_Contratadas FROM Docentes WHERE Numero=?"),
                      {numero});
        if (!contrato.IsEof())
            contrato.GetFieldValueDouble(0, contratadas);
        horas.emplace_back(professor, total / temposHora - contratadas);
    }
}

int TabHora::CalculaHorasDadas(const TEpoca* epoca, std::vector<std::pair<Professor*, double>>& horas) const {
    if (!epoca)
        return SEM_EPOCA;
    if (epoca->IsConsolidada())
        return RECUSADA;
    try {
        LeHorasDadas(epoca, horas);
    } catch (const CADOException&) {
        horas.clear();
        return FALHOU;
    }
    return OK;
}

namespace {

void SomaCreditos(Professor* professor, double horas) {
    professor->Set(professor->GetCodigo(), professor->GetNome(), professor->GetGrauAcademico(),
                   professor->GetCategoria(), professor->GetHorasContratadas(), professor->GetEpocaInicio(),
                   professor->GetEpocaFim(), professor->GetCreditos() + horas, professor->GetGrupo(),
                   professor->GetEmail());
}

// The term's consolidated mark as stored, read as the load reads it.
bool ConsolidadaGuardada(CADODatabase* db, int numEpoca) {
    CEpocaSet rs(db);
    rs.SetFilter(QStringLiteral("NumEpoca=?"), {numEpoca});
    rs.Open();
    return !rs.IsEof() && rs.m_Consolidada != 0;
}

} // namespace

int TabHora::SomaHorasDadas(const TEpoca* epoca) {
    std::vector<std::pair<Professor*, double>> horas;
    const int resultado = CalculaHorasDadas(epoca, horas);
    if (resultado != OK)
        return resultado;
    for (const auto& [professor, h] : horas)
        SomaCreditos(professor, h);
    return OK;
}

int TabHora::ConsolidaEpoca(int numEpoca) {
    TEpoca* alvo = GetEpoca(numEpoca);
    if (!alvo)
        return SEM_EPOCA;
    // The teachers' credits change, and an export of teachers' timetables reads them.
    if (!EscritoresExportacao::Passa(this, EscritoresExportacao::ConsolidaEpoca))
        return RECUSADA;
    const QString recusa = QStringLiteral("Impossivel Consolidar. ");
    const QString jaConsolidada = QStringLiteral("Época já foi consolidada.");
    if (alvo->IsConsolidada()) {
        ShowErrorBox(recusa, jaConsolidada, QString());
        return RECUSADA;
    }
    if (m_pEpoca) {
        const CDateTime& actual = m_pEpoca->GetData_Inicio();
        const CDateTime& inicio = alvo->GetData_Inicio();
        if (actual == inicio) {
            ShowErrorBox(recusa, QStringLiteral("Época Actual."), QString());
            return RECUSADA;
        }
        if (actual.IsValid() && inicio.IsValid() && actual < inicio) {
            ShowErrorBox(recusa, QStringLiteral("Época Actual é anterior."), QString());
            return RECUSADA;
        }
    }
    // Every earlier open term is consolidated first, oldest first by list order, in the same
    // transaction: either all of them and this one are, or none.
    std::vector<TEpoca*> epocas;
    const CDateTime& inicio = alvo->GetData_Inicio();
    for (const auto& epoca : m_Epocas) {
        if (epoca.get() == alvo || epoca->IsConsolidada())
            continue;
        const CDateTime& outra = epoca->GetData_Inicio();
        if (outra.IsValid() && inicio.IsValid() && outra < inicio)
            epocas.push_back(epoca.get());
    }
    epocas.push_back(alvo);

    // Everything is read inside the transaction, whose BEGIN IMMEDIATE keeps other programs from
    // writing until the commit: a term another program has consolidated meanwhile is not
    // consolidated again, the hours are those the terms store now, and the credits grow from the
    // stored balances, whatever this program last read of them.
    std::vector<TEpoca*> consolidadasFora;
    std::map<Professor*, double> creditos;
    try {
        CADOTransaction transaccao(BD());
        std::vector<TEpoca*> aConsolidar;
        for (TEpoca* epoca : epocas)
            (ConsolidadaGuardada(m_pDatabase, epoca->GetNumEpoca()) ? consolidadasFora : aConsolidar)
                .push_back(epoca);
        if (std::find(consolidadasFora.begin(), consolidadasFora.end(), alvo) != consolidadasFora.end()) {
            transaccao.Rollback();
            for (TEpoca* epoca : consolidadasFora)
                epoca->SetConsolidada(1);
            ShowErrorBox(recusa, jaConsolidada, QString());
            return RECUSADA;
        }
        std::map<Professor*, double> horas;
        for (TEpoca* epoca : aConsolidar) {
            std::vector<std::pair<Professor*, double>> daEpoca;
            try {
                LeHorasDadas(epoca, daEpoca);
            } catch (const CADOException&) {
                ShowErrorBox(recusa, QStringLiteral("Não se conseguiram calcular os créditos."), QString());
                return FALHOU;
            }
            for (const auto& [professor, h] : daEpoca)
                horas[professor] += h;
        }
        for (TEpoca* epoca : aConsolidar) {
            ExecutaSQL(QStringLiteral("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=?"),
                       {epoca->GetNumEpoca()});
            if (m_pDatabase->GetRecordsAffected() == 0) {
                ShowErrorBox(QStringLiteral("Época não foi encontrada na tabela!"), QString(), QString());
                return FALHOU;
            }
        }
        // Every changed balance is written, 0 and below included: the term is closed for good,
        // so a balance left unwritten could never be corrected.
        for (const auto& [professor, h] : horas) {
            const QVariantList numero{professor->GetNumero()};
            ExecutaSQL(
                QStringLiteral("UPDATE Docentes SET Creditos=COALESCE(Creditos, 0) + ? WHERE Numero=?"),
                QVariantList{h} + numero);
            CADORecordset saldo(BD());
            saldo.Open(QStringLiteral("SELECT Creditos FROM Docentes WHERE Numero=?"), numero);
            double valor = 0.0;
            if (!saldo.IsEof())
                saldo.GetFieldValueDouble(0, valor);
            creditos[professor] = valor;
        }
        transaccao.Commit();
        epocas = std::move(aConsolidar);
    } catch (const CADOException& e) {
        MostraErroBD(e);
        return FALHOU;
    }
    for (TEpoca* epoca : epocas)
        epoca->SetConsolidada(1);
    for (TEpoca* epoca : consolidadasFora)
        epoca->SetConsolidada(1);
    for (const auto& [professor, valor] : creditos)
        SomaCreditos(professor, valor - professor->GetCreditos());
    return OK;
}

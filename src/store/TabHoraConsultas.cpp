// Lookups of records, timetables, groups and terms, and the assignment-hour queries.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "model/Curso.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"

namespace {

// Linear search that returns the first match and skips empty entries. The pointer is borrowed: the
// list keeps ownership, so it is valid only while the element stays there.
template <class T, class F> T* Primeiro(const std::vector<std::unique_ptr<T>>& lista, F&& igual) {
    for (const auto& item : lista) {
        if (item && igual(*item))
            return item.get();
    }
    return nullptr;
}

QString SiglaTurma(const DiscAtrib* disc) {
    // A missing class gives empty text, which keeps the number of bound query values unchanged.
    return disc->GetTurma() ? disc->GetTurma()->GetNome() : QString();
}

// The first row's value of the first column, read as hours; 0 without a row or a value.
double PrimeiroValor(CADODatabase* db, const QString& sql, const QVariantList& valores) {
    // Database errors are not caught here: each caller does that, either directly or through
    // SomaSemanas.
    CADORecordset rs(db);
    rs.Open(sql, valores);
    double horas = 0.0;
    // Three cases end in 0: no row, a null field, and a value that cannot be read as a number. The
    // reset covers the last one, in case horas was changed by the failed read.
    if (!rs.IsEof() && !rs.IsFieldNull(0) && !rs.GetFieldValueDouble(0, horas))
        horas = 0.0;
    return horas;
}

} // namespace

// Records ----------------------------------------------------------------------------------------

Professor* TabHora::GetProfessorPorSigla(const QString& sigla) const {
    // Both sides are trimmed, so spaces around the typed or the stored code do not prevent a
    // match; upper and lower case still matter.
    const QString procurada = sigla.trimmed();
    return Primeiro(GetProfessores(),
                    [&](const Professor& p) { return p.GetCodigo().trimmed() == procurada; });
}

Professor* TabHora::GetProfessorPorCampo(const QString& texto, const QString& campo) const {
    // Only "nome", in any case, searches by name, trimmed on both sides. Every other field falls
    // through to the code, compared exactly and without the trimming of GetProfessorPorSigla.
    if (campo.compare(QLatin1String("nome"), Qt::CaseInsensitive) == 0) {
        const QString nome = texto.trimmed();
        return Primeiro(GetProfessores(), [&](const Professor& p) { return p.GetNome().trimmed() == nome; });
    }
    return Primeiro(GetProfessores(), [&](const Professor& p) { return p.GetCodigo() == texto; });
}

CCurso* TabHora::GetCursoPorSigla(const QString& sigla) const {
    return Primeiro(GetCursos(), [&](const CCurso& c) { return c.GetSigla() == sigla; });
}

CCurso* TabHora::GetCursoPorCodigoXml(const QString& codigo) const {
    // Upper-casing both sides makes the comparison ignore case, unlike GetCursoPorSigla, which
    // needs an exact match.
    const QString procurado = codigo.toUpper();
    return Primeiro(GetCursos(), [&](const CCurso& c) { return c.GetCodigoXml().toUpper() == procurado; });
}

TEpoca* TabHora::GetEpocaPorSigla(const QString& sigla) {
    // Asking for a term loads the list and the weeks when they are not loaded yet.
    if (GetEpocas().empty())
        GetEpoca(0);
    return Primeiro(GetEpocas(), [&](const TEpoca& e) { return e.GetSigla() == sigla; });
}

// The current solution -----------------------------------------------------------------------

ProfessorHorario* TabHora::GetProfessorHorarioPorNome(const QString& nome) const {
    return m_pSolucao ? m_pSolucao->FindProfessorHorarioPorNome(nome) : nullptr;
}

// Searches classes, then teachers, then rooms. When a name exists in more than one kind, the
// earlier kind is returned.
TemHorario* TabHora::ProcuraHorarioPorNome(const QString& nome) const {
    if (!m_pSolucao)
        return nullptr;
    if (TurmaHorario* turma = m_pSolucao->FindTurmaHorario(nome))
        return turma;
    if (ProfessorHorario* professor = m_pSolucao->FindProfessorHorarioPorNome(nome))
        return professor;
    return m_pSolucao->FindSalaHorario(nome);
}

DiscAtrib* TabHora::GetDiscAtrib(const QString& turma, const QString& descricao) const {
    const TurmaHorario* horario = GetTurmaHorario(turma);
    // Null covers both an unknown class and a description that the class does not have.
    return horario ? horario->FindDiscDescricao(descricao) : nullptr;
}

GrupoDisc* TabHora::GetGrupoDisc(const DiscAtrib* disc) const {
    return m_pSolucao ? m_pSolucao->FindGrupoDiscDe(disc) : nullptr;
}

GrupoDisc* TabHora::GetGrupoDiscPorNome(const QString& nome) const {
    return m_pSolucao ? m_pSolucao->FindGrupoDisc(nome) : nullptr;
}

EspacoDisc* TabHora::GetEspacoDisc(int numero, const std::vector<DiscAtrib*>& discs) const {
    return m_pSolucao ? m_pSolucao->FindEspacoDisc(numero, discs) : nullptr;
}

int TabHora::GetMaxValorProfessor() const {
    return m_pSolucao ? m_pSolucao->GetMaxValorProfessor() : 0;
}

int TabHora::GetMaxValorSala() const {
    return m_pSolucao ? m_pSolucao->GetMaxValorSala() : 0;
}

int TabHora::GetMaxValorTurma() const {
    return m_pSolucao ? m_pSolucao->GetMaxValorTurma() : 0;
}

void TabHora::SetParamOptimizacao(const ParamOptimizacao& parametros) {
    m_Parametros = parametros;
    // Set after the assignment, so that the stored copy refers to this object whatever owner came
    // with parametros.
    m_Parametros.SetOwner(this);
    if (m_pSolucao)
        m_pSolucao->SetParametros(parametros);
}

// Assignment hours ---------------------------------------------------------------------------

std::vector<int> TabHora::GetSemanasEpoca() {
    std::vector<int> semanas;
    if (!m_pEpoca)
        return semanas;
    // A week and its parent term lead to the same list: if term 10 has weeks 11 and 12, both week
    // 11 and term 10 itself query with IDPai = 10.
    const int pai = m_pEpoca->IsSemana() ? m_pEpoca->GetIDPai() : m_pEpoca->GetNumEpoca();
    CADORecordset rs(BD());
    rs.Open(QStringLiteral("SELECT NumEpoca FROM Epocas WHERE IDPai=? ORDER BY NumEpoca"), {pai});
    for (; !rs.IsEof(); rs.MoveNext()) {
        int numero = 0;
        // A row whose number cannot be read is left out instead of being added as 0.
        if (rs.GetFieldValueInt(0, numero))
            semanas.push_back(numero);
    }
    return semanas;
}

// Adds porSemana over the weeks of the current term: results of 4, 4 and 6 give 14. The week query
// and all the calls share one try, so an error in any week shows one message and returns 0, not
// the partial sum.
template <class F> double TabHora::SomaSemanas(F&& porSemana) {
    try {
        double soma = 0.0;
        for (int semana : GetSemanasEpoca())
            soma += porSemana(semana);
        return soma;
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return 0.0;
    }
}

double TabHora::ObtemHorasServico(const ProfessorHorario* professor) {
    if (!professor)
        return 0.0;
    // Only the first row of a week counts.
    return SomaSemanas([&](int semana) {
        // A week without a row adds 0, so gaps in the service records do not interrupt the sum.
        return PrimeiroValor(
            BD(), QStringLiteral("SELECT CargaHoraria FROM ServicoDocente WHERE NumEpoca=? AND NumDoc=?"),
            {semana, professor->GetNumero()});
    });
}

double TabHora::ObtemHorasDiscTurma(const DiscAtrib* disc, int numEpoca) {
    // Term 0 is treated as no term: the answer is 0 without a query.
    if (numEpoca == 0 || !disc)
        return 0.0;
    // This path does not go through SomaSemanas, so it needs its own handler for the errors
    // PrimeiroValor lets through.
    try {
        return PrimeiroValor(
            BD(),
            QStringLiteral("SELECT HorasMax FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma=? "
                           "AND Disciplina=? AND TipoAula=? AND NumDivisao=?"),
            {numEpoca, SiglaTurma(disc), disc->GetSiglaDisciplina(), disc->GetTipoAula().GetSigla(),
             disc->GetNumDivisao()});
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return 0.0;
    }
}

double TabHora::ObtemHorasDiscTurmaSemanas(const DiscAtrib* disc) {
    if (!disc)
        return 0.0;
    // The same query as ObtemHorasDiscTurma, run once per week and summed; with 2 hours in each of
    // three weeks the result is 6.
    return SomaSemanas([&](int semana) {
        return PrimeiroValor(
            BD(),
            QStringLiteral("SELECT HorasMax FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma=? "
                           "AND Disciplina=? AND TipoAula=? AND NumDivisao=?"),
            {semana, SiglaTurma(disc), disc->GetSiglaDisciplina(), disc->GetTipoAula().GetSigla(),
             disc->GetNumDivisao()});
    });
}

namespace {

// The assignment's hours for one teacher of it in one term.
double HorasDocente(CADODatabase* db, int numEpoca, const DiscAtrib* disc,
                    const ProfessorHorario* professor) {
    // The hours are in AtribuicaoDisciplinas and the teacher in AtribuicaoDocentes, so the two are
    // joined on all five key columns; NumDivisao on one side pairs with Turno on the other. The
    // values are bound by position and must keep the order of the question marks.
    return PrimeiroValor(
        db,
        QStringLiteral("SELECT AtribuicaoDisciplinas.HorasMax FROM AtribuicaoDisciplinas, AtribuicaoDocentes "
                       "WHERE AtribuicaoDisciplinas.NumEpoca=AtribuicaoDocentes.NumEpoca "
                       "AND AtribuicaoDisciplinas.Turma=AtribuicaoDocentes.Turma "
                       "AND AtribuicaoDisciplinas.Disciplina=AtribuicaoDocentes.Disciplina "
                       "AND AtribuicaoDisciplinas.TipoAula=AtribuicaoDocentes.TipoAula "
                       "AND AtribuicaoDisciplinas.NumDivisao=AtribuicaoDocentes.Turno "
                       "AND AtribuicaoDocentes.NumEpoca=? AND AtribuicaoDocentes.Turma=? AND "
                       "AtribuicaoDocentes.Disciplina=? "
                       "AND AtribuicaoDocentes.TipoAula=? AND AtribuicaoDocentes.Turno=? AND "
                       "AtribuicaoDocentes.NumDoc=?"),
        {numEpoca, SiglaTurma(disc), disc->GetSiglaDisciplina(), disc->GetTipoAula().GetSigla(),
         disc->GetNumDivisao(), professor->GetNumero()});
}

} // namespace

double TabHora::ObtemHorasMaxDocente(const ProfessorHorario* professor, const DiscAtrib* disc, int numEpoca) {
    if (numEpoca == 0 || !professor || !disc)
        return 0.0;
    // HorasDocente catches nothing, so the single-term query is guarded here; ObtemHorasAtribuidas
    // relies on SomaSemanas for that.
    try {
        return HorasDocente(BD(), numEpoca, disc, professor);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return 0.0;
    }
}

double TabHora::ObtemHorasAtribuidas(const DiscAtrib* disc, const ProfessorHorario* professor) {
    if (!professor || !disc)
        return 0.0;
    // Sums over the weeks of the current term, whereas ObtemHorasMaxDocente reads just the one
    // term it is given.
    return SomaSemanas([&](int semana) { return HorasDocente(BD(), semana, disc, professor); });
}

// dias and horas are meaningful only when the result is true: if the second field cannot be read,
// dias has already been written.
bool TabHora::ObtemEspacamento(int numero, int& dias, int& horas) const {
    if (numero < 0 || !GetEpoca() || !m_pDatabase)
        return false;
    try {
        CADORecordset rs(m_pDatabase);
        // Several assignments can share a spacing number, but only the first row is used; the
        // ORDER BY keeps that choice stable from one call to the next.
        rs.Open(
            QStringLiteral("SELECT EspacoDias, EspacoHoras FROM EspacamentoDisciplinasEx WHERE NumEpoca=? "
                           "AND NumEspaco=? ORDER BY Turma, Disciplina, TipoAula, Turno"),
            {GetEpoca()->GetNumEpoca(), numero});
        if (rs.IsEof())
            return false;
        if (!rs.GetFieldValueInt(0, dias) || !rs.GetFieldValueInt(1, horas))
            return false;
        return true;
    } catch (const CADOException& e) {
        // The error is logged and no box is shown, unlike the hour queries above; the caller just
        // gets false, as for a number that is not found.
        CTrcLogger::Log(3, "Erro em buscar Espaçamento Id: %d. %s", numero,
                        e.GetErrorMessage().toUtf8().constData());
        return false;
    }
}

/*
 * Keeps a term's settings, its day, hour and extra-hour names with the hour types, and the
 * calendar weeks it owns. The loaders read a name table under an index into separate lists and
 * then move the result into the term; the getters serve names by position or key. Counts, name
 * lists and hour types can be set independently, so readers check the bounds of the list they
 * index. Weeks are TEpoca objects themselves, held by raw pointer and deleted by the term.
 */
#include "model/Epoca.h"

#include "db/ADOException.h"
#include "db/DbUtil.h"
#include "db/tables/DiasSet.h"
#include "db/tables/HoraSet.h"
#include "db/tables/HorasExtraSet.h"
#include "platform/MessageHandler.h"

#include <algorithm>

// The parameters follow a different order from the initialisers, which keep the order of the
// member declarations. Many neighbouring parameters are int, so two swapped arguments compile
// without complaint. Names, hour types and weeks start empty and the colours keep their defaults.
TEpoca::TEpoca(int numEpoca, const QString& sigla, const CDateTime& dataInicio, int consolidada,
               int numeroDias, int numeroHoras, double temposHora, int inicioNoite, double creditosNoite,
               int indiceDias, int indiceHoras, int indiceHorasExtra, const QString& titulo,
               const QString& subTitulo, int legendaTurmas, int legendaDocentes, int legDocentesFixa,
               int legTurmasSiglaDisciplina, int legTurmasNomeDocente, int legTurmasNomeDisciplina,
               int legTurmasDirectorTurma, int legTurmasFixa, int legendaSalas, int legSalasFixa,
               int legSalasCodigoDocente, int legSalasNomeDocente, int salasSiglaTurma,
               int contabilizacaoHorasExtra, int horasEfectivas, int horasExtraordinarias, int grauAcademico,
               int duracaoAlmoco, int inicioAlmoco, int fimAlmoco, int temposNaoLectivosSalas,
               int temposNaoLectivosDocentes, int temposNaoLectivosTurmas, int legDocentesIgualTodos,
               int legTurmasCodigoDocentes, int idPai, bool visivel)
    : m_NumEpoca(numEpoca), m_Sigla(sigla), m_Data_Inicio(dataInicio), m_Consolidada(consolidada),
      m_IDPai(idPai), m_Visivel(visivel), m_Numero_Dias(numeroDias), m_Numero_Horas(numeroHoras),
      m_IndiceTabNomeDias(indiceDias), m_IndiceTabNomeHoras(indiceHoras),
      m_IndiceTabNomeHorasExtra(indiceHorasExtra), m_Tempos_Hora(temposHora), m_Inicio_Noite(inicioNoite),
      m_Creditos_Noite(creditosNoite), m_Titulo(titulo), m_SubTitulo(subTitulo),
      m_Inicio_Almoco(inicioAlmoco), m_Fim_Almoco(fimAlmoco), m_Duracao_Almoco(duracaoAlmoco),
      m_Legenda_Turmas(legendaTurmas), m_Leg_Turmas_Fixa(legTurmasFixa),
      m_Leg_Turmas_Sigla_Disciplina(legTurmasSiglaDisciplina),
      m_Leg_Turmas_Nome_Disciplina(legTurmasNomeDisciplina), m_Leg_Turmas_Nome_Docente(legTurmasNomeDocente),
      m_Leg_Turmas_Director_Turma(legTurmasDirectorTurma),
      m_Leg_Turmas_Codigo_Docentes(legTurmasCodigoDocentes), m_Legenda_Docentes(legendaDocentes),
      m_Leg_Docentes_Fixa(legDocentesFixa), m_Leg_Docentes_Igual_Todos(legDocentesIgualTodos),
      m_Horas_Efectivas(horasEfectivas), m_Horas_Extraordinarias(horasExtraordinarias),
      m_Contabilizacao_Horas_Extra(contabilizacaoHorasExtra), m_Grau_Academico(grauAcademico),
      m_Legenda_Salas(legendaSalas), m_Leg_Salas_Fixa(legSalasFixa),
      m_Leg_Salas_Codigo_Docente(legSalasCodigoDocente), m_Leg_Salas_Nome_Docente(legSalasNomeDocente),
      m_Salas_Sigla_Turma(salasSiglaTurma), m_Tempos_Nao_Lectivos_Turmas(temposNaoLectivosTurmas),
      m_Tempos_Nao_Lectivos_Docentes(temposNaoLectivosDocentes),
      m_Tempos_Nao_Lectivos_Salas(temposNaoLectivosSalas) {}

// The weeks are raw pointers, so they must be deleted by hand. A term that was moved from has an
// empty list and deletes nothing.
TEpoca::~TEpoca() {
    ApagaSemanas();
}

// The counts change here without resizing the name lists or hour types. After raising the hours
// from 8 to 10, GetNomeHora(10) stays empty until names for it are set.
void TEpoca::SetDefinicao(int numeroDias, int numeroHoras, double temposHora, const QString& titulo,
                          const QString& subTitulo, int legTurmasSiglaDisciplina, int legTurmasNomeDocente,
                          int legTurmasNomeDisciplina) {
    AtribuiSeDiferente(m_Numero_Dias, numeroDias);
    AtribuiSeDiferente(m_Numero_Horas, numeroHoras);
    AtribuiSeDiferente(m_Tempos_Hora, temposHora);
    AtribuiSeDiferente(m_Titulo, titulo);
    AtribuiSeDiferente(m_SubTitulo, subTitulo);
    AtribuiSeDiferente(m_Leg_Turmas_Sigla_Disciplina, legTurmasSiglaDisciplina);
    AtribuiSeDiferente(m_Leg_Turmas_Nome_Docente, legTurmasNomeDocente);
    AtribuiSeDiferente(m_Leg_Turmas_Nome_Disciplina, legTurmasNomeDisciplina);
}

void TEpoca::SetAlmoco(int duracao, int inicio, int fim) {
    AtribuiSeDiferente(m_Duracao_Almoco, duracao);
    AtribuiSeDiferente(m_Inicio_Almoco, inicio);
    AtribuiSeDiferente(m_Fim_Almoco, fim);
}

// The night start is stored as given, including values below 1, which IsHoraNoite reads as no
// night.
void TEpoca::SetOpcoesDocentes(int inicioNoite, double creditosNoite, int contabilizacaoHorasExtra,
                               int horasEfectivas, int horasExtraordinarias, int grauAcademico,
                               int legendaDocentes, int legDocentesFixa, int temposNaoLectivosDocentes,
                               int legDocentesIgualTodos) {
    AtribuiSeDiferente(m_Inicio_Noite, inicioNoite);
    AtribuiSeDiferente(m_Creditos_Noite, creditosNoite);
    AtribuiSeDiferente(m_Contabilizacao_Horas_Extra, contabilizacaoHorasExtra);
    AtribuiSeDiferente(m_Horas_Efectivas, horasEfectivas);
    AtribuiSeDiferente(m_Horas_Extraordinarias, horasExtraordinarias);
    AtribuiSeDiferente(m_Grau_Academico, grauAcademico);
    AtribuiSeDiferente(m_Legenda_Docentes, legendaDocentes);
    AtribuiSeDiferente(m_Leg_Docentes_Fixa, legDocentesFixa);
    AtribuiSeDiferente(m_Tempos_Nao_Lectivos_Docentes, temposNaoLectivosDocentes);
    AtribuiSeDiferente(m_Leg_Docentes_Igual_Todos, legDocentesIgualTodos);
}

// Sets the lunch fields as SetAlmoco does, together with the titles and the periods value, but
// leaves the counts of days and hours alone.
void TEpoca::SetConfiguracao(double temposHora, const QString& titulo, const QString& subTitulo,
                             int duracaoAlmoco, int inicioAlmoco, int fimAlmoco) {
    AtribuiSeDiferente(m_Tempos_Hora, temposHora);
    AtribuiSeDiferente(m_Titulo, titulo);
    AtribuiSeDiferente(m_SubTitulo, subTitulo);
    AtribuiSeDiferente(m_Duracao_Almoco, duracaoAlmoco);
    AtribuiSeDiferente(m_Inicio_Almoco, inicioAlmoco);
    AtribuiSeDiferente(m_Fim_Almoco, fimAlmoco);
}

void TEpoca::SetOpcoesSalas(int salasSiglaTurma, int legendaSalas, int legSalasCodigoDocente,
                            int legSalasNomeDocente, int legSalasFixa, int temposNaoLectivosSalas) {
    AtribuiSeDiferente(m_Salas_Sigla_Turma, salasSiglaTurma);
    AtribuiSeDiferente(m_Legenda_Salas, legendaSalas);
    AtribuiSeDiferente(m_Leg_Salas_Codigo_Docente, legSalasCodigoDocente);
    AtribuiSeDiferente(m_Leg_Salas_Nome_Docente, legSalasNomeDocente);
    AtribuiSeDiferente(m_Leg_Salas_Fixa, legSalasFixa);
    AtribuiSeDiferente(m_Tempos_Nao_Lectivos_Salas, temposNaoLectivosSalas);
}

// Here the subject-name switch comes before the teacher-name switch, while SetDefinicao takes them
// the other way round; both are int, so a mix-up compiles.
void TEpoca::SetOpcoesTurmas(int legTurmasSiglaDisciplina, int legTurmasNomeDisciplina,
                             int legTurmasNomeDocente, int legTurmasFixa, int legTurmasDirectorTurma,
                             int legendaTurmas, int temposNaoLectivosTurmas, int legTurmasCodigoDocentes) {
    AtribuiSeDiferente(m_Leg_Turmas_Sigla_Disciplina, legTurmasSiglaDisciplina);
    AtribuiSeDiferente(m_Leg_Turmas_Nome_Disciplina, legTurmasNomeDisciplina);
    AtribuiSeDiferente(m_Leg_Turmas_Nome_Docente, legTurmasNomeDocente);
    AtribuiSeDiferente(m_Leg_Turmas_Fixa, legTurmasFixa);
    AtribuiSeDiferente(m_Leg_Turmas_Director_Turma, legTurmasDirectorTurma);
    AtribuiSeDiferente(m_Legenda_Turmas, legendaTurmas);
    AtribuiSeDiferente(m_Tempos_Nao_Lectivos_Turmas, temposNaoLectivosTurmas);
    AtribuiSeDiferente(m_Leg_Turmas_Codigo_Docentes, legTurmasCodigoDocentes);
}

void TEpoca::SetSiglaData(const QString& sigla, const CDateTime& dataInicio) {
    AtribuiSeDiferente(m_Sigla, sigla);
    AtribuiSeDiferente(m_Data_Inicio, dataInicio);
}

namespace {

// Reopens a name-table recordset on one index, sorted by the given column.
void AbreTabelaNomes(COrvoRecordset& rs, int indice, const char* ordem) {
    // The filter and sort are set before Open so that they shape the query. The index is bound as
    // a value, while the sort column is inserted as text and must be a column name fixed in the
    // code.
    rs.SetFilter(QStringLiteral("NumEpoca = ?"), {indice});
    rs.SetSort(QString::fromLatin1(ordem));
    // A recordset left open by an earlier load is closed first, so one object can serve several
    // loads.
    if (rs.IsOpen())
        rs.Close();
    rs.Open();
}

} // namespace

// Each loader reads into lists of its own and then takes only the lists that differ.
void TEpoca::CarregaDias(CDiasSet& rs, int indice) {
    // Set before the read, so a load that fails also counts as made.
    m_bNomesCarregados = true;
    QStringList nomes;
    try {
        // NumDia gives only the order; its value is not stored. Rows numbered 1, 2 and 4 become
        // days 1, 2 and 3.
        AbreTabelaNomes(rs, indice, "NumDia");
        int n = 0;
        for (; !rs.IsEof(); rs.MoveNext(), ++n)
            nomes.append(rs.m_NomeDia);
        // Reached once all rows are read, so names, count and index change together: five rows
        // under index 3 give five names, a count of 5 and index 3.
        AtribuiSeDiferente(m_nomesDias, nomes);
        AtribuiSeDiferente(m_Numero_Dias, n);
        AtribuiSeDiferente(m_IndiceTabNomeDias, indice);
    } catch (const CADOException& e) {
        // If reading fails after two rows of a five-day term, two names are kept while the count
        // stays 5, so GetNomeDia(4) gives the empty text.
        AtribuiSeDiferente(m_nomesDias, nomes);
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
}

void TEpoca::CarregaHoras(CHoraSet& rs, int indice) {
    m_bNomesCarregados = true;
    QStringList nomes;
    std::vector<unsigned> tipos;
    try {
        AbreTabelaNomes(rs, indice, "Hora");
        int n = 0;
        for (; !rs.IsEof(); rs.MoveNext(), ++n) {
            // Name and type are appended for the same row, which keeps both lists aligned: element
            // i of each belongs to hour i + 1.
            nomes.append(rs.m_Nomehora);
            tipos.push_back(static_cast<unsigned>(rs.m_TipoHora.Value()));
        }
        AtribuiSeDiferente(m_nomesHoras, nomes);
        AtribuiSeDiferente(m_tiposHora, tipos);
        AtribuiSeDiferente(m_Numero_Horas, n);
        AtribuiSeDiferente(m_IndiceTabNomeHoras, indice);
    } catch (const CADOException& e) {
        AtribuiSeDiferente(m_nomesHoras, nomes);
        AtribuiSeDiferente(m_tiposHora, tipos);
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
}

void TEpoca::CarregaHorasExtra(CHorasExtraSet& rs, int indice) {
    m_bNomesCarregados = true;
    // A scratch term collects the rows, so AddHoraExtra can build the keys, names and initials
    // together while this term's lists stay untouched until toma runs.
    TEpoca lida;
    const auto toma = [&] {
        AtribuiCamposSeDiferentes(
            std::tie(m_chavesHoraExtra, m_nomesHoraExtra, m_iniciaisHoraExtra),
            std::tie(lida.m_chavesHoraExtra, lida.m_nomesHoraExtra, lida.m_iniciaisHoraExtra));
    };
    try {
        // Sorting by name fixes the 0-based positions that the At getters use, so a position can
        // name another type after a reload; the key is the steadier handle.
        AbreTabelaNomes(rs, indice, "NomeHoraExtra");
        for (; !rs.IsEof(); rs.MoveNext())
            lida.AddHoraExtra(rs.m_NumHoraExtra, rs.m_NomeHoraExtra);
    } catch (...) {
        // What was read so far, as before the error; the caller shows it.
        toma();
        // Rethrown after the partial lists are taken; the index assignment below is skipped and
        // the old index stays.
        throw;
    }
    toma();
    AtribuiSeDiferente(m_IndiceTabNomeHorasExtra, indice);
}

bool TEpoca::IsMesmosNomes(const TEpoca& o) const {
    // The tuples leave out m_bNomesCarregados, so a term never loaded can equal one that loaded
    // empty tables under the same indices.
    return Nomes(*this) == Nomes(o);
}

void TEpoca::CopiaNomes(const TEpoca& o) {
    AtribuiCamposSeDiferentes(Nomes(*this), Nomes(o));
    // Copied separately because the flag is not part of the Nomes tuple.
    m_bNomesCarregados = o.m_bNomesCarregados;
}

QString TEpoca::GetNomeDia(int dia) const {
    // The bound is the length of the list, not m_Numero_Dias. With five names, day 5 reads element
    // 4, and days 0 and 6 give the empty text.
    return (dia >= 1 && dia <= m_nomesDias.size()) ? m_nomesDias.at(dia - 1) : QString();
}

QString TEpoca::GetNomeHora(int hora) const {
    return (hora >= 1 && hora <= m_nomesHoras.size()) ? m_nomesHoras.at(hora - 1) : QString();
}

// Replaces the whole list, so types other than 0 and 1 are lost: true, false, true becomes 1, 0,
// 1. m_Numero_Horas is not adjusted.
void TEpoca::SetHorasMarcadas(const std::vector<bool>& flags) {
    m_tiposHora.assign(flags.size(), 0u);
    for (size_t i = 0; i < flags.size(); ++i)
        m_tiposHora[i] = flags[i] ? 1u : 0u;
}

void TEpoca::SetHoraMarcada(int hora, bool lectiva) {
    if (hora < 1)
        return;
    // Hours skipped over become type 0: marking hour 5 in a list of three adds hours 4 and 5, and
    // only hour 5 gets the given mark.
    if (static_cast<int>(m_tiposHora.size()) < hora)
        m_tiposHora.resize(hora, 0u);
    m_tiposHora[hora - 1] = lectiva ? 1u : 0u;
}

bool TEpoca::IsHoraMarcada(int hora) const {
    // Both limits are needed because the count and the type list are set apart. With 10 hours but
    // 8 types, hour 9 would read past the end; with 8 hours and 10 types, hour 9 is no longer part
    // of the day.
    if (hora < 1 || hora > m_Numero_Horas || hora > static_cast<int>(m_tiposHora.size()))
        return false;
    return m_tiposHora[hora - 1] == 1u;
}

// Types beyond m_Numero_Horas are left out: types 1, 1, 1 with two hours give 2.
int TEpoca::GetNumHorasMarcadas() const {
    int n = 0;
    for (int h = 1; h <= m_Numero_Horas; ++h)
        n += IsHoraMarcada(h) ? 1 : 0;
    return n;
}

// The three lists are emptied together because they share positions; the index of the name table
// stays.
void TEpoca::ClearHorasExtra() {
    m_nomesHoraExtra.clear();
    m_iniciaisHoraExtra.clear();
    m_chavesHoraExtra.clear();
}

// Appends to all three lists at once. GetNumHorasExtra counts the keys and serves as the bound for
// names and initials too, so a list that fell behind would be read out of range. Duplicate keys
// are not refused.
void TEpoca::AddHoraExtra(int chave, const QString& nome) {
    m_chavesHoraExtra.push_back(static_cast<unsigned>(chave));
    m_nomesHoraExtra.append(nome);
    m_iniciaisHoraExtra.append(GetInitials(nome));
}

// Keys are held as unsigned and turned back into int here, so a stored key of -1 cannot be told
// from a position out of range.
int TEpoca::GetChaveHoraExtraAt(int pos) const {
    return (pos >= 0 && pos < GetNumHorasExtra()) ? static_cast<int>(m_chavesHoraExtra[pos]) : -1;
}

QString TEpoca::GetNomeHoraExtraAt(int pos) const {
    return (pos >= 0 && pos < GetNumHorasExtra()) ? m_nomesHoraExtra.at(pos) : QString();
}

QString TEpoca::GetIniciaisHoraExtraAt(int pos) const {
    return (pos >= 0 && pos < GetNumHorasExtra()) ? m_iniciaisHoraExtra.at(pos) : QString();
}

QString TEpoca::GetNomeHoraExtra(int chave) const {
    for (int i = 0; i < GetNumHorasExtra(); ++i) {
        // The first match wins, so with a repeated key the later names can be reached only by
        // position.
        if (static_cast<int>(m_chavesHoraExtra[i]) == chave)
            return m_nomesHoraExtra.at(i);
    }
    return QString();
}

int TEpoca::GetChaveHoraExtra(const QString& nome) const {
    for (int i = 0; i < GetNumHorasExtra(); ++i) {
        if (m_nomesHoraExtra.at(i) == nome)
            return static_cast<int>(m_chavesHoraExtra[i]);
    }
    return -1;
}

TEpoca* TEpoca::GetSemana(int numSemana, int numEpoca) const {
    // The week number alone is not enough: asking with another term's number gives null even if a
    // week here has that number.
    if (numEpoca != m_NumEpoca)
        return nullptr;
    for (TEpoca* semana : m_semanas) {
        if (semana->GetNumEpoca() == numSemana)
            return semana;
    }
    return nullptr;
}

// Neither the order nor a repeated number is checked. The week must come from new and belong to no
// other term, as this one will delete it.
void TEpoca::AddSemana(TEpoca* semana) {
    m_semanas.push_back(semana);
}

void TEpoca::InsereSemana(TEpoca* semana) {
    const CDateTime& data = semana->GetData_Inicio();
    if (data.IsValid()) {
        for (auto it = m_semanas.begin(); it != m_semanas.end(); ++it) {
            const CDateTime& outra = (*it)->GetData_Inicio();
            // The comparison is strict, so a week goes after those with the same date. Among weeks
            // starting on days 1 and 15, day 8 lands before 15. Weeks without a valid date are
            // passed over.
            if (outra.IsValid() && outra > data) {
                m_semanas.insert(it, semana);
                // The insertion invalidates the iterator, so the loop must end here.
                return;
            }
        }
    }
    // Reached with an invalid date, or when no dated week starts later.
    m_semanas.push_back(semana);
}

bool TEpoca::ApagaSemana(int numSemana) {
    auto it = std::find_if(m_semanas.begin(), m_semanas.end(),
                           [numSemana](const TEpoca* s) { return s->GetNumEpoca() == numSemana; });
    if (it == m_semanas.end())
        return false;
    // Pointers to this week obtained from GetSemana or GetSemanas are dangling from here on. Only
    // the first week with the number is removed.
    delete *it;
    m_semanas.erase(it);
    return true;
}

// Going from the back lets each week leave the list without shifting the others. The term can take
// new weeks afterwards.
void TEpoca::ApagaSemanas() {
    while (!m_semanas.empty()) {
        delete m_semanas.back();
        m_semanas.pop_back();
    }
}

QString CSubEpoca::NomeSemana(int ordem) {
    // Two digits are a minimum width, not a limit: 3 gives Semana_03, 12 gives Semana_12 and 123
    // gives Semana_123.
    return QStringLiteral("Semana_%1").arg(ordem, 2, 10, QLatin1Char('0'));
}

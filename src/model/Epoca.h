#pragma once

#include "model/Palette.h"
#include "platform/AtribuiSeDiferente.h"
#include "platform/DateTime.h"

#include <QString>
#include <QStringList>

#include <tuple>
#include <vector>

class CDiasSet;
class CHoraSet;
class CHorasExtraSet;

// One term, or one calendar week of a term (IDPai names the term), as a row of Epocas with its
// day, hour and extra-hour names and its hour types. A term owns its calendar weeks.
//
// Names come from the name tables Dias, Horas and HorasExtra under an index kept in their
// NumEpoca column; several terms may share one index, so the index is not the term's number.
class TEpoca {
public:
    TEpoca() = default;
    // The 41 values of one Epocas row, in the table's order of the term form.
    TEpoca(int numEpoca, const QString& sigla, const CDateTime& dataInicio, int consolidada, int numeroDias,
           int numeroHoras, double temposHora, int inicioNoite, double creditosNoite, int indiceDias,
           int indiceHoras, int indiceHorasExtra, const QString& titulo, const QString& subTitulo,
           int legendaTurmas, int legendaDocentes, int legDocentesFixa, int legTurmasSiglaDisciplina,
           int legTurmasNomeDocente, int legTurmasNomeDisciplina, int legTurmasDirectorTurma,
           int legTurmasFixa, int legendaSalas, int legSalasFixa, int legSalasCodigoDocente,
           int legSalasNomeDocente, int salasSiglaTurma, int contabilizacaoHorasExtra, int horasEfectivas,
           int horasExtraordinarias, int grauAcademico, int duracaoAlmoco, int inicioAlmoco, int fimAlmoco,
           int temposNaoLectivosSalas, int temposNaoLectivosDocentes, int temposNaoLectivosTurmas,
           int legDocentesIgualTodos, int legTurmasCodigoDocentes, int idPai, bool visivel);
    TEpoca(const TEpoca&) = delete;
    TEpoca& operator=(const TEpoca&) = delete;
    // A moved term takes its weeks along.
    TEpoca(TEpoca&&) = default;
    TEpoca& operator=(TEpoca&&) = delete;
    // Deletes the weeks, last first.
    ~TEpoca();

// Get<Name>() / Set<Name>(value) for one column of Epocas. Every setter of the term, and every load
// and copy of its names, leaves a value equal to the one held as it is (AtribuiSeDiferente): a text
// or list that does not change keeps its buffer.
#define ORVO_EPOCA_FIELD(Type, Name, Init)                                                                   \
public:                                                                                                      \
    Type Get##Name() const {                                                                                 \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    void Set##Name(const Type& v) {                                                                          \
        AtribuiSeDiferente(m_##Name, v);                                                                     \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type m_##Name = Init;

    ORVO_EPOCA_FIELD(int, NumEpoca, 0)
    ORVO_EPOCA_FIELD(QString, Sigla, QString())
    ORVO_EPOCA_FIELD(CDateTime, Data_Inicio, CDateTime::Null())
    ORVO_EPOCA_FIELD(int, Consolidada, 0)
    ORVO_EPOCA_FIELD(int, IDPai, 0)
    ORVO_EPOCA_FIELD(bool, Visivel, true)
    ORVO_EPOCA_FIELD(int, Numero_Dias, 0)
    ORVO_EPOCA_FIELD(int, Numero_Horas, 0)
    ORVO_EPOCA_FIELD(int, IndiceTabNomeDias, 0)
    ORVO_EPOCA_FIELD(int, IndiceTabNomeHoras, 0)
    ORVO_EPOCA_FIELD(int, IndiceTabNomeHorasExtra, 0)
    ORVO_EPOCA_FIELD(double, Tempos_Hora, 1.0)
    ORVO_EPOCA_FIELD(int, Inicio_Noite, 0)
    ORVO_EPOCA_FIELD(double, Creditos_Noite, 0.0)
    ORVO_EPOCA_FIELD(QString, Titulo, QString())
    ORVO_EPOCA_FIELD(QString, SubTitulo, QString())
    ORVO_EPOCA_FIELD(int, Inicio_Almoco, 0)
    ORVO_EPOCA_FIELD(int, Fim_Almoco, 0)
    ORVO_EPOCA_FIELD(int, Duracao_Almoco, 0)
    // Switches: true when not 0.
    ORVO_EPOCA_FIELD(int, Legenda_Turmas, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Fixa, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Sigla_Disciplina, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Nome_Disciplina, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Nome_Docente, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Director_Turma, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Codigo_Docentes, 0)
    ORVO_EPOCA_FIELD(int, Legenda_Docentes, 0)
    ORVO_EPOCA_FIELD(int, Leg_Docentes_Fixa, 0)
    ORVO_EPOCA_FIELD(int, Leg_Docentes_Igual_Todos, 0)
    ORVO_EPOCA_FIELD(int, Horas_Efectivas, 0)
    ORVO_EPOCA_FIELD(int, Horas_Extraordinarias, 0)
    ORVO_EPOCA_FIELD(int, Contabilizacao_Horas_Extra, 0)
    ORVO_EPOCA_FIELD(int, Grau_Academico, 0)
    ORVO_EPOCA_FIELD(int, Legenda_Salas, 0)
    ORVO_EPOCA_FIELD(int, Leg_Salas_Fixa, 0)
    ORVO_EPOCA_FIELD(int, Leg_Salas_Codigo_Docente, 0)
    ORVO_EPOCA_FIELD(int, Leg_Salas_Nome_Docente, 0)
    ORVO_EPOCA_FIELD(int, Salas_Sigla_Turma, 0)
    ORVO_EPOCA_FIELD(int, Tempos_Nao_Lectivos_Turmas, 0)
    ORVO_EPOCA_FIELD(int, Tempos_Nao_Lectivos_Docentes, 0)
    ORVO_EPOCA_FIELD(int, Tempos_Nao_Lectivos_Salas, 0)
    // Print colours of the term's row of Cores; white without one.
    ORVO_EPOCA_FIELD(OrvoColor, CorAulas, 0xFFFFFF)
    ORVO_EPOCA_FIELD(OrvoColor, CorDias, 0xFFFFFF)
    ORVO_EPOCA_FIELD(OrvoColor, CorHoras, 0xFFFFFF)
    ORVO_EPOCA_FIELD(OrvoColor, CorTemposVazios, 0xFFFFFF)
    ORVO_EPOCA_FIELD(OrvoColor, CorTemposNaoLectivos, 0xFFFFFF)
#undef ORVO_EPOCA_FIELD

public:
    // A calendar week of a term rather than a term.
    bool IsSemana() const {
        return m_IDPai != 0;
    }
    bool IsConsolidada() const {
        return m_Consolidada != 0;
    }

    // Settings written by the term set-up pages and the term copy; each stores its arguments only.
    void SetDefinicao(int numeroDias, int numeroHoras, double temposHora, const QString& titulo,
                      const QString& subTitulo, int legTurmasSiglaDisciplina, int legTurmasNomeDocente,
                      int legTurmasNomeDisciplina);
    void SetAlmoco(int duracao, int inicio, int fim);
    void SetOpcoesDocentes(int inicioNoite, double creditosNoite, int contabilizacaoHorasExtra,
                           int horasEfectivas, int horasExtraordinarias, int grauAcademico,
                           int legendaDocentes, int legDocentesFixa, int temposNaoLectivosDocentes,
                           int legDocentesIgualTodos);
    void SetConfiguracao(double temposHora, const QString& titulo, const QString& subTitulo,
                         int duracaoAlmoco, int inicioAlmoco, int fimAlmoco);
    void SetOpcoesSalas(int salasSiglaTurma, int legendaSalas, int legSalasCodigoDocente,
                        int legSalasNomeDocente, int legSalasFixa, int temposNaoLectivosSalas);
    void SetOpcoesTurmas(int legTurmasSiglaDisciplina, int legTurmasNomeDisciplina, int legTurmasNomeDocente,
                         int legTurmasFixa, int legTurmasDirectorTurma, int legendaTurmas,
                         int temposNaoLectivosTurmas, int legTurmasCodigoDocentes);
    void SetSiglaData(const QString& sigla, const CDateTime& dataInicio);

    // Name loading from the name tables under an index. Days and hours show a database error
    // and keep the names read so far (counts and index unchanged); extra hours pass it on.
    void CarregaDias(CDiasSet& rs, int indice);
    void CarregaHoras(CHoraSet& rs, int indice);
    void CarregaHorasExtra(CHorasExtraSet& rs, int indice);

    // What a load of the name tables sets: the day, hour and extra-hour names, the hour types, the
    // counts of days and hours and the three indices. IsMesmosNomes compares them; CopiaNomes
    // takes them from another term (a load made apart), with whether they were ever loaded.
    bool IsMesmosNomes(const TEpoca& outra) const;
    void CopiaNomes(const TEpoca& origem);
    // A load of the name tables was made (nothing can have read names never loaded).
    bool IsNomesCarregados() const {
        return m_bNomesCarregados;
    }

    // Day and hour names, 1-based; the empty text outside them.
    void SetNomesDias(const QStringList& nomes) {
        AtribuiSeDiferente(m_nomesDias, nomes);
    }
    void SetNomesHoras(const QStringList& nomes) {
        AtribuiSeDiferente(m_nomesHoras, nomes);
    }
    QString GetNomeDia(int dia) const;
    QString GetNomeHora(int hora) const;
    const QStringList& GetNomesDias() const {
        return m_nomesDias;
    }
    const QStringList& GetNomesHoras() const {
        return m_nomesHoras;
    }

    // Hour types (TipoHora of Horas): element i is hour i + 1; type 1 marks a teaching hour.
    void SetHorasMarcadas(const std::vector<bool>& flags);
    void SetTiposHora(const std::vector<unsigned>& tipos) {
        AtribuiSeDiferente(m_tiposHora, tipos);
    }
    const std::vector<unsigned>& GetTiposHora() const {
        return m_tiposHora;
    }
    void SetHoraMarcada(int hora, bool lectiva);
    // Whether the hour's type is exactly 1; false for 0 and for hours outside the types and
    // outside 1..Numero_Horas.
    bool IsHoraMarcada(int hora) const;
    int GetNumHorasMarcadas() const;

    // Night hours: the hours from the night start on. Hours count from 1, so a start below 1 names
    // no night: -1 is none, and the term set-up stores its empty entry as 0. Every count of night
    // hours asks here, from the term in memory or from a stored row's start.
    static bool IsHoraNoite(int inicioNoite, int hora) {
        return inicioNoite >= 1 && hora >= inicioNoite;
    }
    bool IsHoraNoite(int hora) const {
        return IsHoraNoite(m_Inicio_Noite, hora);
    }
    // The first night hour; -1 when the term has no night.
    int GetPrimeiraHoraNoite() const {
        return m_Inicio_Noite >= 1 ? m_Inicio_Noite : -1;
    }

    // Extra-hour types (support activities): key, name and initials by 0-based position.
    void ClearHorasExtra();
    void AddHoraExtra(int chave, const QString& nome);
    int GetNumHorasExtra() const {
        return static_cast<int>(m_chavesHoraExtra.size());
    }
    // -1 outside the range.
    int GetChaveHoraExtraAt(int pos) const;
    QString GetNomeHoraExtraAt(int pos) const;
    QString GetIniciaisHoraExtraAt(int pos) const;
    // The empty text when no type has that key.
    QString GetNomeHoraExtra(int chave) const;
    // The key of the first type with exactly that name (case counts); -1 when none.
    int GetChaveHoraExtra(const QString& nome) const;

    // Calendar weeks, ordered by start date.
    // The week numbered numSemana when numEpoca is this term's number; null otherwise.
    TEpoca* GetSemana(int numSemana, int numEpoca) const;
    const std::vector<TEpoca*>& GetSemanas() const {
        return m_semanas;
    }
    // Appends (the weeks arrive ordered from the database); the term owns it.
    void AddSemana(TEpoca* semana);
    // Inserts before the first week with a valid, later start; invalid dates go last.
    void InsereSemana(TEpoca* semana);
    // Deletes the week with that number; false when there is none.
    bool ApagaSemana(int numSemana);
    void ApagaSemanas();

private:
    // What a load of the name tables sets, as one tuple of references (IsMesmosNomes, CopiaNomes).
    template <class E> static auto Nomes(E& e) {
        return std::tie(e.m_nomesDias, e.m_nomesHoras, e.m_tiposHora, e.m_chavesHoraExtra, e.m_nomesHoraExtra,
                        e.m_iniciaisHoraExtra, e.m_Numero_Dias, e.m_Numero_Horas, e.m_IndiceTabNomeDias,
                        e.m_IndiceTabNomeHoras, e.m_IndiceTabNomeHorasExtra);
    }

    bool m_bNomesCarregados = false;
    QStringList m_nomesDias;
    QStringList m_nomesHoras;
    QStringList m_nomesHoraExtra;
    QStringList m_iniciaisHoraExtra;
    std::vector<unsigned> m_tiposHora;
    std::vector<unsigned> m_chavesHoraExtra;
    std::vector<TEpoca*> m_semanas;
};

// A calendar week as the term form lists it, before it is stored as a week of its term.
class CSubEpoca {
public:
    // numero: the week's NumEpoca, 0 when not stored yet; pai: the term's NumEpoca, 0 when unknown.
    CSubEpoca(int numero, const QString& nome, const CDateTime& dataInicio, int pai = 0)
        : m_nNumero(numero), m_sNome(nome), m_dataInicio(dataInicio), m_nPai(pai) {}

    int GetNumero() const { return m_nNumero; }
    void SetNumero(int numero) { m_nNumero = numero; }
    const QString& GetNome() const { return m_sNome; }
    void SetNome(const QString& nome) { m_sNome = nome; }
    const CDateTime& GetDataInicio() const { return m_dataInicio; }
    void SetDataInicio(const CDateTime& data) { m_dataInicio = data; }
    int GetPai() const { return m_nPai; }
    void SetPai(int pai) { m_nPai = pai; }
    // "Semana_%02d" with the week's 1-based running number.
    static QString NomeSemana(int ordem);

private:
    int m_nNumero;
    QString m_sNome;
    CDateTime m_dataInicio;
    int m_nPai;
};

#include "store/ReferenciasRegistos.h"

#include "db/DatabaseSchema.h"
#include "db/DbUtil.h"
#include "store/TabHora.h"
#include "store/TabelasEpoca.h"

#include <QVariant>

namespace referencias_registos {

using R = ReferenciasRegistos;

// A column that names a record by its text, or by its number; per term or for every term.
constexpr R::Coluna PorTexto(const char* tabela, const char* coluna, R::Tipo tipo, bool porEpoca,
                             R::Accao accao) {
    return {tabela, coluna, tipo, false, porEpoca, accao};
}
constexpr R::Coluna PorNumero(const char* tabela, const char* coluna, R::Tipo tipo, bool porEpoca,
                              R::Accao accao) {
    return {tabela, coluna, tipo, true, porEpoca, accao};
}

constexpr bool EmCadaEpoca = true;
constexpr bool TodasEpocas = false;

std::vector<R::Coluna> Constroi() {
    std::vector<R::Coluna> l;
    const auto apaga = R::ApagaLinha;
    const auto limpa = R::LimpaColuna;

    // Rooms, by sigla. A room is in use only through its placed lessons (the delete refuses
    // then); the lesson rows of terms no longer listed lose the room.
    for (const char* t : {"LegendaSalas", "Aulas", "ProibicaoSalas"})
        l.push_back(PorTexto(t, "Sala", R::Sala, EmCadaEpoca,
                             QLatin1String(t) == QLatin1String("Aulas") ? limpa : apaga));
    l.push_back(PorTexto("AtribuicaoDisciplinas", "SalaPreferencial", R::Sala, EmCadaEpoca, limpa));
    l.push_back(PorTexto("DirectorTurma", "Sala", R::Sala, EmCadaEpoca, limpa));
    l.push_back(PorTexto("Reunioes", "Sala", R::Sala, EmCadaEpoca, limpa));
    l.push_back(PorTexto("CodigoSalasXml", "Sigla", R::Sala, TodasEpocas, apaga));

    // Room types, by sigla: rooms and the eight lesson kinds of a subject.
    l.push_back(PorTexto("Salas", "Tipo", R::TipoSala, TodasEpocas, limpa));
    for (const char* c :
         {"Tipo_Sala_Teorica", "Tipo_Sala_Pratica", "Tipo_Sala_Teorica_Pratica", "Tipo_Sala_Laboratorio",
          "Tipo_Sala_Seminario", "Tipo_Sala_Estagio", "Tipo_Sala_Tutorial", "Tipo_Sala_Campo"})
        l.push_back(PorTexto("Disciplinas", c, R::TipoSala, TodasEpocas, limpa));

    // Teachers, by number: their own rows go; the class roles that name them are cleared, as is
    // the teacher of a platform's code mapping.
    for (const char* t :
         {"ProibicaoDocentes", "ObservacoesDocente", "AulasApoio", "ServicoDocente", "AtribuicaoDocentes"})
        l.push_back(PorNumero(t, "NumDoc", R::Docente, EmCadaEpoca, apaga));
    for (const char* c : {"NumDoc", "1Sec", "2Sec"})
        l.push_back(PorNumero("DirectorTurma", c, R::Docente, EmCadaEpoca, limpa));
    l.push_back(PorNumero("CodigoDocentesXml", "Numero", R::Docente, TodasEpocas, limpa));

    l.push_back(PorNumero("Docentes", "IDGrupo", R::GrupoDocentes, TodasEpocas, limpa));
    l.push_back(PorTexto("Docentes", "Categoria", R::Categoria, TodasEpocas, limpa));

    // Subjects, by sigla: the rows of their assignments and the platform's subject codes.
    for (const char* t :
         {"LegendaDisciplinas", "ProibicaoDisciplinas", "AtribuicaoDisciplinas", "DuracaoAulas",
          "AtribuicaoDocentes", "AgrupamentoDisciplinas", "EspacamentoDisciplinasEx", "Aulas"})
        l.push_back(PorTexto(t, "Disciplina", R::Disciplina, EmCadaEpoca, apaga));
    l.push_back(PorTexto("CodigoDisciplinasXml", "Sigla", R::Disciplina, EmCadaEpoca, apaga));

    // Subject groups, by name within their term: their member rows.
    l.push_back(PorTexto("AgrupamentoDisciplinas", "NomeGrupo", R::GrupoDisciplinas, EmCadaEpoca, apaga));

    // Courses: the course plans by number, the platform's course codes by the course's sigla.
    l.push_back(PorNumero("PlanoCursos", "CodigoCurso", R::Curso, EmCadaEpoca, apaga));
    l.push_back(PorTexto("CodigoCursosXml", "SiglaCurso", R::Curso, TodasEpocas, apaga));

    // Classes, by sigla: everything of the class in every term. The platform's list of the class
    // siglas it knows in a term (CodigoTurmasXml) is the platform's, not a reference to a class:
    // it stays as imported, so that the export still tells a class the platform does not know.
    for (const char* t : {"LegendaTurmas", "ProibicaoTurmas"})
        l.push_back(PorTexto(t, "Turma", R::Turma, EmCadaEpoca, apaga));
    l.push_back(PorTexto("PlanoCursos", "SiglaTurma", R::Turma, EmCadaEpoca, apaga));
    for (const char* t : {"DirectorTurma", "AtribuicaoDisciplinas", "DuracaoAulas", "AtribuicaoDocentes",
                          "AgrupamentoDisciplinas", "EspacamentoDisciplinasEx", "Aulas",
                          "ProibicaoDisciplinas", "LegendaDisciplinas", "Reunioes"})
        l.push_back(PorTexto(t, "Turma", R::Turma, EmCadaEpoca, apaga));

    // Terms and calendar weeks, by number: every row kept for them, their weeks, their code
    // mappings; the first and last terms of the records and the term opened at start lose them.
    for (const char* t : tabelas_epoca::TabelasEpoca)
        l.push_back(PorNumero(t, "NumEpoca", R::Epoca, EmCadaEpoca, apaga));
    for (const char* t :
         {"CodigoHorarioXml", "CodigoTurmasXml", "CodigoDisciplinasXml", "CodigoPlanoCursosXml"})
        l.push_back(PorNumero(t, "NumEpoca", R::Epoca, EmCadaEpoca, apaga));
    l.push_back(PorNumero("Epocas", "IDPai", R::Epoca, TodasEpocas, apaga));
    for (const char* t : {"Docentes", "Salas", "Disciplinas", "Turmas"})
        l.push_back(PorNumero(t, "Epoca_Inicio", R::Epoca, TodasEpocas, limpa));
    l.push_back(PorNumero("Docentes", "Epoca_Final", R::Epoca, TodasEpocas, limpa));
    for (const char* t : {"Salas", "Disciplinas", "Turmas"})
        l.push_back(PorNumero(t, "Epoca_Fim", R::Epoca, TodasEpocas, limpa));
    l.push_back(PorNumero("Definicoes", "EpocaInicio", R::Epoca, TodasEpocas, limpa));
    return l;
}

QVariant Valor(const R::Coluna& c, const R::Chave& chave) {
    return c.porNumero ? QVariant(chave.numero) : QVariant(chave.texto);
}

// A group's rows are those of its term.
QString NaEpoca(R::Tipo tipo) {
    return tipo == R::GrupoDisciplinas ? QStringLiteral(" AND NumEpoca=?") : QString();
}

} // namespace referencias_registos

const std::vector<ReferenciasRegistos::Coluna>& ReferenciasRegistos::Lista() {
    static const std::vector<Coluna> lista = referencias_registos::Constroi();
    return lista;
}

std::vector<ReferenciasRegistos::Coluna> ReferenciasRegistos::Colunas(Tipo tipo) {
    std::vector<Coluna> colunas;
    for (const Coluna& c : Lista())
        if (c.tipo == tipo)
            colunas.push_back(c);
    return colunas;
}

bool ReferenciasRegistos::Existe(TabHora& tab, const char* tabela) {
    const STableDef* def = CDatabaseSchema::FindTable(QLatin1String(tabela));
    return !def || def->kind != ETableKind::CodeMapping ||
           CDatabaseSchema::TableExists(tab.GetDatabase(), def->name);
}

void ReferenciasRegistos::Apaga(TabHora& tab, Tipo tipo, const Chave& chave) {
    const QString epoca = referencias_registos::NaEpoca(tipo);
    for (const Coluna& c : Colunas(tipo)) {
        if (!Existe(tab, c.tabela))
            continue;
        const QString tabela = NomeSql(QLatin1String(c.tabela));
        const QString coluna = NomeSql(QLatin1String(c.coluna));
        QVariantList valores;
        QString sql;
        if (c.accao == ApagaLinha) {
            sql = QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(tabela, coluna);
        } else {
            sql = QStringLiteral("UPDATE %1 SET %2=? WHERE %2=?").arg(tabela, coluna);
            valores << (c.porNumero ? QVariant(0) : QVariant(QString()));
        }
        valores << referencias_registos::Valor(c, chave);
        if (!epoca.isEmpty())
            valores << chave.numEpoca;
        tab.ExecutaSQL(sql + epoca, valores);
    }
}

void ReferenciasRegistos::Renomeia(TabHora& tab, Tipo tipo, const QString& antigo, const QString& novo,
                                   int numEpoca) {
    if (antigo.isEmpty() || antigo == novo)
        return;
    const QString epoca = referencias_registos::NaEpoca(tipo);
    for (const Coluna& c : Colunas(tipo)) {
        if (c.porNumero || !Existe(tab, c.tabela))
            continue;
        QVariantList valores{novo, antigo};
        if (!epoca.isEmpty())
            valores << numEpoca;
        tab.ExecutaSQL(QStringLiteral("UPDATE %1 SET %2=? WHERE %2=?")
                               .arg(NomeSql(QLatin1String(c.tabela)), NomeSql(QLatin1String(c.coluna))) +
                           epoca,
                       valores);
    }
}

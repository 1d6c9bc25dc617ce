#pragma once

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "store/ReferenciasRegistos.h"
#include "support/SchoolDatabase.h"

#include <QStringList>
#include <QVariant>

#include <map>
#include <utility>

// What the rows of a school say of the references that the one list of referring columns knows.

// Every row that names a record missing from its table: "table.column=value". Subject groups are
// named only by their members' rows, so they name nothing missing.
inline QStringList NomesEmFalta(CADODatabase* db) {
    using R = ReferenciasRegistos;
    static const std::map<R::Tipo, std::pair<const char*, const char*>> chaves = {
        {R::Sala, {"Salas", "Sigla"}},           {R::TipoSala, {"TiposSala", "Sigla"}},
        {R::Docente, {"Docentes", "Numero"}},    {R::GrupoDocentes, {"GrupoDocentes", "IDGrupo"}},
        {R::Categoria, {"Categorias", "Sigla"}}, {R::Disciplina, {"Disciplinas", "Sigla"}},
        {R::Turma, {"Turmas", "Sigla"}},         {R::Epoca, {"Epocas", "NumEpoca"}}};
    QStringList faltas;
    for (const R::Coluna& c : R::Lista()) {
        if (c.tipo == R::GrupoDisciplinas || !CDatabaseSchema::TableExists(db, QLatin1String(c.tabela)))
            continue;
        const auto [tabela, coluna] = c.tipo == R::Curso
                                          ? std::make_pair("Cursos", c.porNumero ? "Codigo" : "Sigla")
                                          : chaves.at(c.tipo);
        CADORecordset rs(db);
        rs.Open(QStringLiteral("SELECT [%1] FROM %2 WHERE [%1] IS NOT NULL AND [%1]<>%3 AND [%1] NOT IN "
                               "(SELECT [%4] FROM %5)")
                    .arg(QLatin1String(c.coluna), QLatin1String(c.tabela),
                         c.porNumero ? QStringLiteral("0") : QStringLiteral("''"), QLatin1String(coluna),
                         QLatin1String(tabela)),
                QVariantList());
        for (; !rs.IsEof(); rs.MoveNext()) {
            QVariant v;
            rs.GetFieldValueByIndex(0, v);
            faltas << QStringLiteral("%1.%2=%3")
                          .arg(QLatin1String(c.tabela), QLatin1String(c.coluna), v.toString());
        }
    }
    return faltas;
}

// The rows of each column of the kind that name a record by that text: "table.column" -> count.
inline std::map<QString, long long> Nomeados(const SchoolDatabase& school, ReferenciasRegistos::Tipo tipo,
                                             const QString& texto) {
    std::map<QString, long long> n;
    for (const ReferenciasRegistos::Coluna& c : ReferenciasRegistos::Colunas(tipo))
        if (!c.porNumero && CDatabaseSchema::TableExists(school.get(), QLatin1String(c.tabela)))
            n[QString::fromLatin1(c.tabela) + QLatin1Char('.') + QLatin1String(c.coluna)] = school.Count(
                QLatin1String(c.tabela), QStringLiteral("[%1]=?").arg(QLatin1String(c.coluna)), {texto});
    return n;
}

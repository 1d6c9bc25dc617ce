/*
 * Flattens the reference arrays of a TabHora into one list of text lines, one per record, so that
 * two snapshots can be compared as plain string lists. Each line opens with a word for its kind,
 * and a record added, dropped, moved within its array or changed in a printed field makes the
 * lists differ. A field that is not printed can change unnoticed.
 */
#pragma once

#include "model/Categ.h"
#include "model/Curso.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "store/TabHora.h"

#include <QStringList>

// What the store holds of the reference records and terms, as text, in the arrays' order: the
// tests compare it before and after an operation that must leave memory as it was.
inline QStringList MemoriaReferencias(const TabHora* tab) {
    QStringList m;
    // The number fills %1 first, then the three texts go in together, so a percent sign inside one
    // is not taken for a placeholder.
    for (const auto& c : tab->GetCursos())
        m << QStringLiteral("curso %1 %2 %3 %4")
                 .arg(c->GetCodigo())
                 .arg(c->GetSigla(), c->GetDesignacao(), c->GetCodigoXml());
    for (const auto& t : tab->GetTurmas())
        m << QStringLiteral("turma %1 %2").arg(t->GetSigla(), t->GetTitulo());
    // A room without a type prints an empty last field, so gaining or losing the type changes the
    // line.
    for (const auto& s : tab->GetSalas())
        m << QStringLiteral("sala %1 %2 %3 %4")
                 .arg(s->GetSigla())
                 .arg(s->GetCapacidade())
                 .arg(s->GetCodigo(), s->GetTipo() ? s->GetTipo()->GetSigla() : QString());
    for (const auto& d : tab->GetDisciplinas())
        m << QStringLiteral("disc %1 %2 %3 %4 %5")
                 .arg(d->GetSigla(), d->GetNome())
                 .arg(d->GetTeorica())
                 .arg(d->GetPratica())
                 .arg(d->GetCodigo());
    // The category appears by its sigla alone, empty when there is none; its description is
    // compared in the "categ" lines.
    for (const auto& p : tab->GetProfessores())
        m << QStringLiteral("doc %1 %2 %3 %4")
                 .arg(p->GetNumero())
                 .arg(p->GetCodigo(), p->GetNome(),
                      p->GetCategoria() ? p->GetCategoria()->GetSigla() : QString());
    for (const auto& t : tab->GetTiposSala())
        m << QStringLiteral("tipo %1 %2").arg(t->GetSigla(), t->GetDescricao());
    for (const auto& c : tab->GetCategorias())
        m << QStringLiteral("categ %1 %2").arg(c->GetSigla(), c->GetDescricao());
    // Only number and code are compared, not which teachers belong to the group.
    for (const auto& g : tab->GetGruposDocentes())
        m << QStringLiteral("grupo %1 %2").arg(g->GetNumero()).arg(g->GetCodigo());
    for (const auto& e : tab->GetEpocas())
        m << QStringLiteral("epoca %1 %2 %3 %4")
                 .arg(e->GetNumEpoca())
                 .arg(e->GetSigla())
                 .arg(e->GetNumero_Horas())
                 .arg(e->GetIndiceTabNomeDias());
    return m;
}

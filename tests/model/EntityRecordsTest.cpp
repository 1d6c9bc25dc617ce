/*
 * Checks the plain records of the school model without a solution or a database: teacher short
 * names, the rule that decides whether a record is still active in a term, which fields the
 * subject setters leave alone, and the bounds of the term's day and hour lookups. Records hold
 * plain pointers to terms and room types, so each test declares those first and lets them outlive
 * the records. Most tests run a small table of cases, with the failing case named in the message.
 */
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "model/Turma.h"

#include <gtest/gtest.h>

namespace {

// A term that has just a start date, since that is what the activity rule is tested on.
TEpoca EpocaAt(const CDateTime& inicio) {
    TEpoca e;
    e.SetData_Inicio(inicio);
    return e;
}

// An invalid date is a separate state from a null one; the cases below expect two nulls to count
// as equal but two invalid dates not to.
CDateTime Invalid() {
    CDateTime d;
    d.SetStatus(CDateTime::invalid);
    return d;
}

// The short name is the text before the first space, a space, and the text after the last space.
// Middle names and doubled spaces drop out that way. With a trailing space the last part is empty,
// so "Rui Costa " gives "Rui " with its space kept. A name without spaces is returned whole.
TEST(Professor, ShortNames) {
    const struct {
        const char* nome;
        const char* curto;
    } cases[] = {
        {"Ana Maria Sousa Lopes", "Ana Lopes"},
        {"Rui Costa", "Rui Costa"},
        {"Rui", "Rui"},
        {"Rui  Costa", "Rui Costa"},
        {"Rui Costa ", "Rui "},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Professor::NomeAbreviado(QString::fromUtf8(c.nome)), QString::fromUtf8(c.curto));
    }
    Professor p(7, "RC", "Rui Manuel Costa", "", nullptr, 22.0, nullptr, nullptr, 0.0, nullptr, "");
    EXPECT_EQ(p.GetNomeAbreviado(), "Rui Costa");
    // Set replaces the name and code but takes no number, so 7 stays, and the short name must
    // follow the new name.
    p.Set("JS", "João Silva Santos", "", nullptr, 20.0, nullptr, nullptr, 1.5, nullptr, "js@escola.pt");
    EXPECT_EQ(p.GetNumero(), 7);
    EXPECT_EQ(p.GetNomeAbreviado(), "João Santos");
    EXPECT_EQ(p.GetCodigo(), "JS");
}

TEST(EntityRecords, ActiveInTerm) {
    const double march1 = CDateTime(2024, 3, 1).GetOleDate();
    const struct {
        const char* name;
        CDateTime fim;
        CDateTime dada;
        bool active;
    } cases[] = {
        {"same start within half a second", CDateTime(march1), CDateTime(march1 + 0.4 / 86400.0), true},
        {"one second later", CDateTime(march1), CDateTime(2024, 3, 1, 0, 0, 1), false},
        {"day before", CDateTime(march1), CDateTime(2024, 2, 28), true},
        {"both null", CDateTime::Null(), CDateTime::Null(), true},
        {"null and valid", CDateTime::Null(), CDateTime(march1), false},
        {"valid and null", CDateTime(march1), CDateTime::Null(), false},
        {"both invalid", Invalid(), Invalid(), false},
        // 29 Dec 1899 06:00 lies after 29 Dec 1899 00:00.
        {"before the epoch", CDateTime(-1.0), CDateTime(-1.25), false},
        {"before the epoch, earlier", CDateTime(-1.25), CDateTime(-1.0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEpoca fim = EpocaAt(c.fim);
        TEpoca dada = EpocaAt(c.dada);
        // All four kinds of record get the same last term and must give the same answer.
        Turma t("10A", "", nullptr, &fim);
        Sala s("S1", nullptr, 20, nullptr, &fim, "0");
        Professor p(1, "P", "P", "", nullptr, 0, nullptr, &fim, 0, nullptr, "");
        Disciplina d("MAT", "Matemática", 1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &fim, "0");
        EXPECT_EQ(t.IsActiveInEpoca(&dada), c.active);
        EXPECT_EQ(s.IsActiveInEpoca(&dada), c.active);
        EXPECT_EQ(p.IsActiveInEpoca(&dada), c.active);
        EXPECT_EQ(d.IsActiveInEpoca(&dada), c.active);
    }
}

// With no last term there is nothing to compare, so the given term is not looked at: a null date,
// an invalid date and even a null pointer all answer true.
TEST(EntityRecords, WithoutLastTermAlwaysActive) {
    Turma t("10A", "", nullptr, nullptr);
    TEpoca nula = EpocaAt(CDateTime::Null());
    TEpoca invalida = EpocaAt(Invalid());
    EXPECT_TRUE(t.IsActiveInEpoca(&nula));
    EXPECT_TRUE(t.IsActiveInEpoca(&invalida));
    EXPECT_TRUE(t.IsActiveInEpoca(nullptr));
}

// SetDadosBase leaves the code and the laboratory room type as they were. SetDados takes both, so
// its null clears the laboratory, but it leaves the seminar and field room types, which it has no
// arguments for here.
TEST(Disciplina, SettersKeepWhatTheyDoNotTake) {
    TSala teo("T", ""), lab("L", ""), sem("S", ""), campo("C", "");
    Disciplina d("FQ", "Física", 1, 1, &teo, nullptr, nullptr, &lab, nullptr, nullptr, "123", &sem, nullptr,
                 nullptr, &campo);
    d.SetDadosBase("FQA", "Física A", 1, 0, &teo, nullptr, nullptr, nullptr);
    EXPECT_EQ(d.GetSigla(), "FQA");
    EXPECT_EQ(d.GetTipoLaboratorio(), &lab);
    EXPECT_EQ(d.GetCodigo(), "123");
    d.SetDados("FQA", "Física A", 1, 0, &teo, nullptr, nullptr, nullptr, nullptr, nullptr, "9");
    EXPECT_EQ(d.GetTipoLaboratorio(), nullptr);
    EXPECT_EQ(d.GetTipoSeminario(), &sem);
    EXPECT_EQ(d.GetTipoSala(8), &campo);
    EXPECT_EQ(d.GetTipoSala(0), nullptr);
    // Theory and practical follow their flags, the other types their room types.
    const bool tem[10] = {false, true, false, false, false, true, false, false, true, false};
    for (int tipo = 0; tipo < 10; ++tipo)
        EXPECT_EQ(d.TemTipoAula(tipo), tem[tipo]) << tipo;
    // The short form leaves the later room types null.
    Disciplina curta("MAT", "Matemática", 1, 0, &teo, nullptr, nullptr, nullptr, nullptr, nullptr, "0");
    EXPECT_EQ(curta.GetTipoSeminario(), nullptr);
    EXPECT_EQ(curta.GetTipoCampo(), nullptr);
}

// Days and hours count from 1, and a number outside the range gives an empty name or false instead
// of failing.
TEST(TEpoca, NamesFlagsAndExtraHours) {
    TEpoca e;
    e.SetNumero_Horas(4);
    e.SetNomesDias({"Segunda", "Terça"});
    // Five flags for a day of four hours: the fifth is true, yet hour 5 is refused below because
    // it lies past the end of the day.
    e.SetHorasMarcadas({true, false, true, true, true});
    e.AddHoraExtra(3, "Apoio");
    e.AddHoraExtra(8, "Clube");
    EXPECT_EQ(e.GetNomeDia(2), "Terça");
    EXPECT_EQ(e.GetNomeDia(3), "");
    EXPECT_EQ(e.GetNomeDia(0), "");
    const struct {
        int hora;
        bool lectiva;
    } horas[] = {{0, false}, {1, true}, {2, false}, {4, true}, {5, false}, {-1, false}};
    for (const auto& h : horas)
        EXPECT_EQ(e.IsHoraMarcada(h.hora), h.lectiva) << h.hora;
    EXPECT_EQ(e.GetNumHorasExtra(), 2);
    // The position counts from 0 while the key is the hour given to AddHoraExtra, so position 1
    // yields key 8. A position past the end yields -1.
    EXPECT_EQ(e.GetChaveHoraExtraAt(1), 8);
    EXPECT_EQ(e.GetChaveHoraExtraAt(2), -1);
    EXPECT_EQ(e.GetNomeHoraExtra(3), "Apoio");
    EXPECT_EQ(e.GetNomeHoraExtra(4), "");
    // No colour was set, so this is the default.
    EXPECT_EQ(e.GetCorAulas(), 0xFFFFFFu);
}

} // namespace

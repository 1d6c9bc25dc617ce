// Record checks: inserts, updates and deletes of reference records, terms, spacings and groups.
#include "OperacoesFixture.h"

#include "model/Categ.h"
#include "model/Curso.h"
#include "model/Disciplina.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "store/CodigoValidacao.h"

namespace {

// Puts a space after each of the first two parts, even when the third is empty: Caixa("Valor
// impossivel. ", "<Código>") gives two spaces after the full stop and one at the end. The tests
// compare whole texts, so a change of spacing in the messages breaks them.
QString Caixa(const char* a, const char* b, const QString& c = QString()) {
    return QString::fromUtf8(a) + QLatin1Char(' ') + QString::fromUtf8(b) + QLatin1Char(' ') + c;
}

// Adds to the fixture the rows and look-ups these tests share. The rows a test needs are written
// before AbreStore; after it, the checks are asked through tab, and their boxes are read back from
// msg.
class ValidacaoTest : public OperacoesFixture {
protected:
    // The text of the latest error box, or an empty string if there was none. The list keeps
    // growing during a test, so after a check that shows nothing this still gives the box of an
    // earlier one; clear msg->erros before expecting an empty text.
    QString UltimaCaixa() const { return msg->erros.isEmpty() ? QString() : msg->erros.back(); }
    template <class T> int Pos(const std::vector<std::unique_ptr<T>>& lista, const T* r) const {
        for (size_t i = 0; i < lista.size(); ++i)
            if (lista[i].get() == r)
                return static_cast<int>(i);
        return -1;
    }
    // Adds terms 2 and 3, in date order, beside the fixture's term 1, for tests about what happens
    // in later terms. Call it before AbreStore, so that GetEpoca finds them.
    void Epoca2e3() {
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
        Epoca(3, QStringLiteral("T3"), QDate(2025, 4, 7), 0, 5, 6);
    }
    // A subject of its own with every lesson kind it is given.
    void DisciplinaCom(const char* sigla, int teorica, int pratica, const char* lab) {
        // The sigla also serves as name and code. Both the theory and practical columns get room
        // type "N" even when that kind has no lessons, so a laboratory type given here stands in
        // the laboratory column alone.
        Linha("Disciplinas",
              "Sigla Nome Codigo Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica Tipo_Sala_Pratica "
              "Tipo_Sala_Laboratorio",
              {sigla, sigla, sigla, teorica, pratica, "N", "N", lab});
    }
    // Writes one assignment row with fixed counts. Rows of the same class, subject and term differ
    // only by `tipo`, the text stored in the table ("Pra", "Lab"), which is how a test gives a
    // subject several kinds of lesson.
    void AtribuicaoTipo(const char* turma, const char* disc, const char* tipo, int epoca = 1) {
        Linha("AtribuicaoDisciplinas",
              "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
              {epoca, turma, disc, tipo, 0, 2.0, 20, 1, 0});
    }
    // Room types by position: 0 and 1 share the first argument, 2 stays as constructed and 3 takes
    // the laboratory. With no arguments no type is named, which a subject with lessons is refused
    // for.
    static TabHora::TiposSalaDisciplina Tipos(const char* teorica = "", const char* lab = "") {
        TabHora::TiposSalaDisciplina t;
        t[0] = QString::fromUtf8(teorica);
        t[1] = t[0];
        t[3] = QString::fromUtf8(lab);
        return t;
    }
};

TEST_F(ValidacaoTest, InsercoesRecusamOPrimeiroCampoEmFalta) {
    AbreStore();
    // Both the code and the hours are wrong here, and the box names the code: the check stops at
    // the first bad field. With the code filled in, the next call gets as far as the hours.
    EXPECT_EQ(tab->ValidaInsereCategoria(QString(), 0, 0), VALIDACAO_CAMPO_VAZIO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Campo necessário está vazio. ", "Código: <Categoria>"));
    EXPECT_EQ(tab->ValidaInsereCategoria(QStringLiteral("X"), 0, 0), VALIDACAO_VALOR_IMPOSSIVEL);
    EXPECT_EQ(UltimaCaixa(), Caixa("Valor impossivel. ", "<Horas-Dia>"));

    // An empty teacher code counts as an impossible value, not as an empty field as it does for a
    // category, so callers can't rely on one result code for every missing key.
    EXPECT_EQ(tab->ValidaInsereDocente(QString(), QStringLiteral("C"), 1), VALIDACAO_VALOR_IMPOSSIVEL);
    EXPECT_EQ(UltimaCaixa(), Caixa("Valor impossivel. ", "<Código>"));
    // Zero is the lowest number of hours accepted for a teacher: 0 passes and -1 is refused. A
    // room's capacity, further down, has to be at least 1.
    EXPECT_EQ(tab->ValidaInsereDocente(QStringLiteral("ZZ"), QStringLiteral("C"), 0), VALIDACAO_OK);
    EXPECT_EQ(tab->ValidaInsereDocente(QStringLiteral("ZZ"), QStringLiteral("C"), -1),
              VALIDACAO_VALOR_IMPOSSIVEL);
    EXPECT_EQ(UltimaCaixa(), Caixa("Valor impossivel. ", "<Horas>"));
    EXPECT_EQ(tab->ValidaInsereDocente(QStringLiteral("AS"), QStringLiteral("C"), 1), VALIDACAO_CHAVE_EXISTE);
    EXPECT_EQ(UltimaCaixa(), Caixa("Violação de chave. ", "Impossivel inserir: ", QStringLiteral("AS")));

    // Keys that differ only in letter case are one key, as in the tables; a duplicate is reported
    // before an unknown room type of a later kind.
    EXPECT_EQ(tab->ValidaInsereDisciplina(QStringLiteral("mat"), 0, 0, Tipos(), QStringLiteral("1")),
              VALIDACAO_CHAVE_EXISTE);
    // The box quotes the key as it was typed, "mat", not as the table has it.
    EXPECT_EQ(UltimaCaixa(), Caixa("Violação de chave. ", "Impossivel inserir: ", QStringLiteral("mat")));
    EXPECT_EQ(tab->ValidaInsereDisciplina(QStringLiteral("MAT"), 0, 0, Tipos("", "XX"), QStringLiteral("1")),
              VALIDACAO_CHAVE_EXISTE);
    EXPECT_EQ(UltimaCaixa(), Caixa("Violação de chave. ", "Impossivel inserir: ", QStringLiteral("MAT")));
    // A new key gets past the duplicate check, so the room type is looked at: "XX", which no row
    // defines, is reported as an empty field, even though the subject has no lessons of the first
    // two kinds.
    EXPECT_EQ(tab->ValidaInsereDisciplina(QStringLiteral("FQ"), 0, 0, Tipos("", "XX"), QStringLiteral("1")),
              VALIDACAO_CAMPO_VAZIO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Campo necessário está vazio. ", "Laboratório: <Tipo Sala Laboratório>"));
    // One theory lesson makes the theory room type necessary. With 0 lessons, as in the call
    // before, its absence went unreported and the laboratory was named instead.
    EXPECT_EQ(tab->ValidaInsereDisciplina(QStringLiteral("FQ"), 1, 0, Tipos(), QStringLiteral("1")),
              VALIDACAO_CAMPO_VAZIO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Campo necessário está vazio. ", "Teórica: <Tipo Sala Teórica>"));

    EXPECT_EQ(tab->ValidaInsereSala(QStringLiteral("S9"), QStringLiteral("N"), 0, QStringLiteral("0")),
              VALIDACAO_VALOR_IMPOSSIVEL);
    EXPECT_EQ(tab->ValidaInsereSala(QStringLiteral("S9"), QStringLiteral("N"), 1, QStringLiteral("0")),
              VALIDACAO_OK);
    EXPECT_EQ(tab->ValidaInsereTipoSala(QString()), VALIDACAO_CAMPO_VAZIO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Campo necessário está vazio. ", "\nSigla: <Tipo Sala>"));
    EXPECT_EQ(tab->ValidaInsereTurma(QStringLiteral("7A")), VALIDACAO_CHAVE_EXISTE);
    EXPECT_EQ(tab->ValidaInsereCurso(QStringLiteral("CT"), QString()), VALIDACAO_CAMPO_VAZIO);
    EXPECT_EQ(tab->ValidaInsereGrupoDocentes(QStringLiteral("G")), VALIDACAO_OK);
}

// A term's key is its sigla together with its start date, so a T1 on a free date is accepted
// although other T1 terms exist.
TEST_F(ValidacaoTest, EpocaPorSiglaEDataComparaAPrimeiraDaSigla) {
    // Two T1 before the open one: the one of 8/1/2024 is the first T1 of the list, the key; the
    // one of 1/9/2024, the second, is left to the creation's check of duplicate terms.
    Epoca(2, QStringLiteral("T1"), QDate(2024, 1, 8), 0, 5, 6);
    Epoca(3, QStringLiteral("T1"), QDate(2024, 9, 1), 0, 5, 6);
    AbreStore();
    struct Caso {
        int ano, mes, dia, codigo;
        const char* campo;
    };
    // A null `campo` means that no box is expected. 29 February is refused in 2023 and accepted in
    // 2024, a leap year; 31 April is an invalid date, while month 13 is reported by the name of
    // the field.
    const Caso casos[] = {{2023, 2, 29, VALIDACAO_VALOR_IMPOSSIVEL, "Data Inválida."},
                          {2024, 4, 31, VALIDACAO_VALOR_IMPOSSIVEL, "Data Inválida."},
                          {2024, 13, 1, VALIDACAO_VALOR_IMPOSSIVEL, "Data: <Mês>"},
                          {2024, 2, 29, VALIDACAO_OK, nullptr},
                          {2024, 9, 2, VALIDACAO_OK, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.dia << '/' << c.mes << '/' << c.ano);
        // Without this, a date that is accepted would still find the box of the refused date
        // before it.
        msg->erros.clear();
        EXPECT_EQ(tab->ValidaInsereEpoca(QStringLiteral("T1"), c.ano, c.mes, c.dia), c.codigo);
        EXPECT_EQ(UltimaCaixa(), c.campo ? Caixa("Valor impossivel. ", c.campo) : QString());
    }
    // The date in the box is day/month/year without leading zeros, so 2024, 1, 8 reads 8/1/2024.
    EXPECT_EQ(tab->ValidaInsereEpoca(QStringLiteral("T1"), 2024, 1, 8), VALIDACAO_CHAVE_EXISTE);
    EXPECT_EQ(UltimaCaixa(),
              Caixa("Violação de chave. ", "\nImpossivel inserir: ", QStringLiteral("T1, 8/1/2024")));
    msg->erros.clear();
    EXPECT_EQ(tab->ValidaInsereEpoca(QStringLiteral("T1"), 2024, 9, 1), VALIDACAO_OK);
    EXPECT_EQ(UltimaCaixa(), QString());
    EXPECT_EQ(tab->ValidaInsereEpoca(QString(), 2024, 9, 1), VALIDACAO_CAMPO_VAZIO);

    // Updates: a new date alone gives 6; a sigla taking a key another term holds is refused.
    TEpoca* t2 = tab->GetEpoca(2);
    // Result 6 tells the caller that the key changes. The next call asks for the date the term
    // already has and gets OK: a term doesn't clash with itself, and the check before it left its
    // date as it was.
    EXPECT_EQ(tab->ValidaAlteraEpoca(t2, QStringLiteral("T1"), 2024, 1, 9), VALIDACAO_CHAVE_MODIFICADA);
    EXPECT_EQ(tab->ValidaAlteraEpoca(t2, QStringLiteral("T1"), 2024, 1, 8), VALIDACAO_OK);
    TEpoca* t1 = tab->GetEpoca(1);
    // The term gets another sigla first, so that going to T1 is a change of key. The date asked
    // for is that of term 3, the second T1: the insert check above let it through, but the update
    // check finds it.
    t1->SetSigla(QStringLiteral("X"));
    EXPECT_EQ(tab->ValidaAlteraEpoca(t1, QStringLiteral("T1"), 2024, 9, 1), VALIDACAO_CHAVE_EXISTE);
    EXPECT_EQ(UltimaCaixa(),
              Caixa("Violação de chave. ", "\nImpossivel alterar: ", QStringLiteral("T1, 1/9/2024")));
}

TEST_F(ValidacaoTest, EspacamentosEGrupos) {
    // This lesson is what makes the group check further down refuse POR; MAT has none.
    Aula(QStringLiteral("7A"), QStringLiteral("POR"), 1, 1);
    AbreStore();
    std::vector<DiscAtrib*> discs{D("7A", "MAT")};
    // The ends of the accepted range of days are -1 and 4; the next loop takes the values just
    // outside, -2 and 5.
    for (int dias : {4, -1})
        EXPECT_EQ(tab->ValidaInsereEspacamento(discs, dias, 0), VALIDACAO_OK) << dias;
    for (int dias : {5, -2}) {
        EXPECT_EQ(tab->ValidaInsereEspacamento(discs, dias, 0), VALIDACAO_VALOR_IMPOSSIVEL) << dias;
        EXPECT_EQ(UltimaCaixa(), Caixa("Valor impossivel. ", "<Espaçamento de Dias>"));
    }
    EXPECT_EQ(tab->ValidaInsereEspacamento(discs, 0, 6), VALIDACAO_VALOR_IMPOSSIVEL);
    // An empty list of subjects is refused before anything else is reported, and the third part of
    // the box says which operation was under way.
    EXPECT_EQ(tab->ValidaAlteraEspacamento({}, 0, 0), VALIDACAO_CAMPO_VAZIO);
    EXPECT_EQ(UltimaCaixa(),
              Caixa("Campo necessário está vazio. ", "<Disciplinas>", QStringLiteral("Impossivel alterar")));

    // A group may have empty places: the null entry is passed over and the check still reaches POR
    // after it, whose lesson causes the refusal.
    std::vector<DiscAtrib*> grupo{D("7A", "MAT"), nullptr, D("7A", "POR")};
    EXPECT_EQ(tab->ValidaInsereGrupoDisc(QStringLiteral("G"), 3, grupo), VALIDACAO_ERRO);
    EXPECT_EQ(UltimaCaixa(),
              Caixa("Impossivel Inserir. ", "Já existem aulas da disciplina: ", QStringLiteral("POR (T)")));
    // These two calls differ only in the second argument: 1 is accepted and 0 is an impossible
    // value.
    EXPECT_EQ(tab->ValidaInsereGrupoDisc(QStringLiteral("G"), 1, {D("7A", "MAT")}), VALIDACAO_OK);
    EXPECT_EQ(tab->ValidaInsereGrupoDisc(QStringLiteral("G"), 0, {D("7A", "MAT")}),
              VALIDACAO_VALOR_IMPOSSIVEL);
}

TEST_F(ValidacaoTest, GrupoComAulasMudaDeNomeMasNaoDeMembros) {
    Grupo("G1", {{"7A", "POR"}});
    Aula(QStringLiteral("7A"), QStringLiteral("POR"), 1, 1);
    AbreStore();
    GrupoDisc* g = tab->GetGrupoDiscPorNome(QStringLiteral("G1"));
    ASSERT_NE(g, nullptr);
    std::vector<DiscAtrib*> membros{D("7A", "POR")};
    // With both flags false, a new name is allowed although POR already has a lesson; the result
    // only tells the caller that the key changes.
    EXPECT_EQ(tab->ValidaAlteraGrupoDisc(g, QStringLiteral("G2"), 1, membros, false, false),
              VALIDACAO_CHAVE_MODIFICADA);
    // The member list is the same as in the call before and the name is unchanged. It is the first
    // flag that brings in the check for lessons, so the caller has to set it when the members
    // change.
    EXPECT_EQ(tab->ValidaAlteraGrupoDisc(g, QStringLiteral("G1"), 1, membros, true, false), VALIDACAO_ERRO);
    EXPECT_EQ(UltimaCaixa(),
              Caixa("Impossivel Alterar. ", "Já existem aulas da disciplina: ", QStringLiteral("POR (T)")));
    EXPECT_EQ(tab->ValidaAlteraGrupoDisc(g, QString(), 1, membros, false, false), VALIDACAO_CAMPO_VAZIO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Campo necessário está vazio. ", "Nome: <Nome de Grupo>"));
}

TEST_F(ValidacaoTest, ChavesEmUsoNaoMudam) {
    Linha("TiposSala", "Sigla Descricao", {"L", "Laboratorio"});
    DisciplinaCom("FQ", 1, 0, "L");
    // 9Z and 9Y differ in one thing, the ProibicaoTurmas row of 9Z. That row alone is enough to
    // hold the key of 9Z, while 9Y can be renamed.
    Linha("Turmas", "Sigla Titulo", {"9Z", "Nono Z"});
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "9Z", 1, 1, 1});
    Linha("Turmas", "Sigla Titulo", {"9Y", "Nono Y"});
    AbreStore();
    EXPECT_EQ(tab->ValidaAlteraCategoria(QStringLiteral("C"), QStringLiteral("C2"), 22, 8), VALIDACAO_ERRO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Impossivel Alterar. ", "Registo utilizado noutras tabelas."));
    // A category in use can still change its numbers as long as its key stays the same; a zero in
    // the last one is refused all the same.
    EXPECT_EQ(tab->ValidaAlteraCategoria(QStringLiteral("C"), QStringLiteral("C"), 20, 6), VALIDACAO_OK);
    EXPECT_EQ(tab->ValidaAlteraCategoria(QStringLiteral("C"), QStringLiteral("C"), 20, 0),
              VALIDACAO_VALOR_IMPOSSIVEL);

    // A type named only by a subject's laboratory column is in use as well.
    EXPECT_EQ(tab->ValidaAlteraTipoSala(QStringLiteral("L"), QStringLiteral("L2")), VALIDACAO_ERRO);
    // N is in use too, by FQ, yet the answer is the duplicate: a key that is already taken is
    // reported before use in other tables. The same order shows below, where 9Z asks for 7A.
    EXPECT_EQ(tab->ValidaAlteraTipoSala(QStringLiteral("N"), QStringLiteral("L")), VALIDACAO_CHAVE_EXISTE);
    EXPECT_EQ(UltimaCaixa(), Caixa("Violação de chave. ", "Impossivel alterar: ", QStringLiteral("L")));

    const ::Turma* z = tab->GetTurma(QStringLiteral("9Z"));
    EXPECT_EQ(tab->ValidaAlteraTurma(z, QStringLiteral("9W"), nullptr), VALIDACAO_ERRO);
    EXPECT_EQ(tab->ValidaAlteraTurma(tab->GetTurma(QStringLiteral("9Y")), QStringLiteral("9W"), nullptr),
              VALIDACAO_CHAVE_MODIFICADA);
    EXPECT_EQ(tab->ValidaAlteraTurma(z, QStringLiteral("7A"), nullptr), VALIDACAO_CHAVE_EXISTE);

    const Professor* ana = tab->GetProfessor(1);
    EXPECT_EQ(tab->ValidaAlteraDocente(ana, QStringLiteral("BC"), QStringLiteral("C"), 22, nullptr),
              VALIDACAO_CHAVE_EXISTE);
    EXPECT_EQ(UltimaCaixa(), Caixa("Violação de chave. ", "Impossivel alterar: ", QStringLiteral("BC")));
    EXPECT_EQ(tab->ValidaAlteraDocente(ana, QStringLiteral("AN"), QStringLiteral("C"), 22, nullptr),
              VALIDACAO_CHAVE_MODIFICADA);
}

TEST_F(ValidacaoTest, UltimaEpocaRecusadaComTrabalhoDepois) {
    Epoca2e3();
    // S1 and class 7A have a lesson in term 3, after the last term they will be given. S2 has its
    // lesson in term 1.
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {3, "7A", "MAT", "Teo", 0, 1, 1, "S1", 0});
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {1, "7A", "MAT", "Teo", 0, 1, 1, "S2", 0});
    // POR gets no lesson here, just an assignment in term 3; that is enough to refuse term 2 as
    // its last.
    AtribuicaoTipo("7A", "POR", "Pra", 3);
    AbreStore();
    const ::Sala* s1 = tab->GetSala(QStringLiteral("S1"));
    TEpoca* t1 = tab->GetEpoca(1);
    TEpoca* t2 = tab->GetEpoca(2);
    EXPECT_EQ(tab->ValidaAlteraSala(s1, QStringLiteral("S1"), 30, t2, QStringLiteral("0")), VALIDACAO_ERRO);
    EXPECT_EQ(UltimaCaixa(),
              Caixa("Impossivel alterar <Época Final>. ", "Registo utilizado em épocas mais recentes."));
    // A null last term means that the record has no end, so later lessons don't matter.
    EXPECT_EQ(tab->ValidaAlteraSala(s1, QStringLiteral("S1"), 30, nullptr, QStringLiteral("0")),
              VALIDACAO_OK);
    // Use in the last term itself is allowed: S2 has a lesson in term 1 and may end with term 1.
    // Only later terms count against it.
    EXPECT_EQ(tab->ValidaAlteraSala(tab->GetSala(QStringLiteral("S2")), QStringLiteral("S2"), 30, t1,
                                    QStringLiteral("0")),
              VALIDACAO_OK);
    EXPECT_EQ(tab->ValidaAlteraTurma(tab->GetTurma(QStringLiteral("7A")), QStringLiteral("7A"), t2),
              VALIDACAO_ERRO);
    EXPECT_EQ(tab->ValidaAlteraDisciplina(tab->GetDisciplina(QStringLiteral("POR")), QStringLiteral("POR"), 1,
                                          0, Tipos("N"), t2, QStringLiteral("POR")),
              VALIDACAO_ERRO);
}

TEST_F(ValidacaoTest, DisciplinaNaoLargaTiposComAtribuicoes) {
    Linha("TiposSala", "Sigla Descricao", {"L", "Laboratorio"});
    DisciplinaCom("FQ", 1, 1, "L");
    DisciplinaCom("CN", 1, 0, "L");
    // FQ has assignments of two kinds and CN has none, so the same change can be refused for one
    // and accepted for the other.
    AtribuicaoTipo("7A", "FQ", "Lab");
    AtribuicaoTipo("7A", "FQ", "Pra");
    AbreStore();
    const ::Disciplina* fq = tab->GetDisciplina(QStringLiteral("FQ"));
    const ::Disciplina* cn = tab->GetDisciplina(QStringLiteral("CN"));
    // Tipos("N") leaves the laboratory empty, which takes that kind away from FQ while its "Lab"
    // assignment exists. The practical count stays at 1, so the "Pra" assignment isn't the reason.
    EXPECT_EQ(tab->ValidaAlteraDisciplina(fq, QStringLiteral("FQ"), 1, 1, Tipos("N"), nullptr,
                                          QStringLiteral("FQ")),
              VALIDACAO_ERRO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Impossivel Alterar. ", "Registo utilizado noutras tabelas."));
    // Dropping the laboratory of CN is allowed, but it counts as a key change although the sigla
    // stays the same.
    EXPECT_EQ(tab->ValidaAlteraDisciplina(cn, QStringLiteral("CN"), 1, 0, Tipos("N"), nullptr,
                                          QStringLiteral("CN")),
              VALIDACAO_CHAVE_MODIFICADA);
    // Unticking practical with a "Pra" assignment.
    TabHora::TiposSalaDisciplina comLab = Tipos("N", "L");
    EXPECT_EQ(
        tab->ValidaAlteraDisciplina(fq, QStringLiteral("FQ"), 1, 0, comLab, nullptr, QStringLiteral("FQ")),
        VALIDACAO_ERRO);
    // With both kinds kept the assignments are no obstacle, which shows that the refusal above
    // came from the practical count going from 1 to 0.
    EXPECT_EQ(
        tab->ValidaAlteraDisciplina(fq, QStringLiteral("FQ"), 1, 1, comLab, nullptr, QStringLiteral("FQ")),
        VALIDACAO_OK);
    EXPECT_EQ(
        tab->ValidaAlteraDisciplina(fq, QStringLiteral("FQ2"), 1, 1, comLab, nullptr, QStringLiteral("FQ")),
        VALIDACAO_ERRO);
    EXPECT_EQ(
        tab->ValidaAlteraDisciplina(cn, QStringLiteral("MAT"), 1, 0, comLab, nullptr, QStringLiteral("CN")),
        VALIDACAO_CHAVE_EXISTE);
    EXPECT_EQ(UltimaCaixa(), Caixa("Violação de chave. ", "Impossivel alterar: ", QStringLiteral("MAT")));
}

TEST_F(ValidacaoTest, AtribuicaoDaTurma) {
    // A second MAT assignment for the class, beside the one D returns, so that changing the kind
    // of that one can run into a key already taken.
    AtribuicaoTipo("7A", "MAT", "Pra");
    AbreStore();
    const DiscAtrib* mat = D("7A", "MAT");
    // Counts alone change nothing of the key.
    EXPECT_EQ(tab->ValidaAlteraDiscTurma(mat, QStringLiteral("MAT"), 0, LessonType(1), 4, 6.5, 0),
              VALIDACAO_OK);
    // Zero lessons are refused, and so are zero hours in the call after; the last number, by
    // contrast, was 0 in the accepted call above.
    EXPECT_EQ(tab->ValidaAlteraDiscTurma(mat, QStringLiteral("MAT"), 0, LessonType(1), 0, 6.5, 20),
              VALIDACAO_VALOR_IMPOSSIVEL);
    EXPECT_EQ(UltimaCaixa(), Caixa("Valor impossivel. ", "<Nº de aulas>"));
    EXPECT_EQ(tab->ValidaAlteraDiscTurma(mat, QStringLiteral("MAT"), 0, LessonType(1), 3, 0, 20),
              VALIDACAO_VALOR_IMPOSSIVEL);
    // Kind 2 is the practical, shown as "(P)", which the row added at the start already holds.
    // Kind 4 has no row for this class and subject, so the next change is accepted as a new key.
    EXPECT_EQ(tab->ValidaAlteraDiscTurma(mat, QStringLiteral("MAT"), 0, LessonType(2), 3, 5, 20),
              VALIDACAO_CHAVE_EXISTE);
    EXPECT_EQ(UltimaCaixa(), Caixa("Violação de chave. ", "Impossivel alterar para: MAT - (P)"));
    EXPECT_EQ(tab->ValidaAlteraDiscTurma(mat, QStringLiteral("MAT"), 0, LessonType(4), 3, 5, 20),
              VALIDACAO_CHAVE_MODIFICADA);
}

TEST_F(ValidacaoTest, ApagarRegistosEmUso) {
    Epoca2e3();
    // IDPai 2 makes this entry a week of term 2. The lesson in S3 belongs to the week's number, 4,
    // and not to the term's.
    Linha("Epocas", "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas IDPai",
          {4, "Semana_01", 45580, 5, 6, 2});
    Linha("Salas", "Sigla Tipo Capacidade", {"S3", "N", 30});
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {4, "7A", "MAT", "Teo", 0, 1, 1, "S3", 0});
    // No row of Epocas has number 99, so this lesson doesn't keep S2 from being deleted.
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {99, "7A", "MAT", "Teo", 0, 1, 1, "S2", 0});
    Linha("Turmas", "Sigla Titulo", {"9Z", "Nono Z"});
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "9Z", 1, 1, 1});
    Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {1, "CT", "Ciencias", "1"});
    Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {2, "HU", "Humanidades", "2"});
    // CT is planned in term 2 and HU in term 1, the open one; this is the only difference that
    // matters when the two are deleted below.
    Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {2, 1, "7A", 7});
    Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 2, "7A", 7});
    Linha("Categorias", "Sigla Descricao Max_Horas_Dia Numero_Max_Horas", {"LIVRE", "Livre", 8.0, 22.0});
    AbreStore();
    // The delete checks take a place in the store's list, not a key, so the place is looked up by
    // key just before each call. It gives -1 when no record has the key.
    const auto pos = [&](const auto& lista, const QString& chave, auto chaveDe) {
        for (size_t i = 0; i < lista.size(); ++i)
            if (chaveDe(*lista[i]) == chave)
                return static_cast<int>(i);
        return -1;
    };
    const auto sigla = [](const auto& r) { return r.GetSigla(); };
    // A room whose only lessons are in a week, and one with lessons of no listed term.
    EXPECT_EQ(tab->ValidaApagaSala(pos(tab->GetSalas(), QStringLiteral("S3"), sigla)), VALIDACAO_ERRO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Impossivel Apagar. ", "Registo utilizado noutras tabelas."));
    EXPECT_EQ(tab->ValidaApagaSala(pos(tab->GetSalas(), QStringLiteral("S2"), sigla)), VALIDACAO_OK);
    EXPECT_EQ(tab->ValidaApagaTurma(pos(tab->GetTurmas(), QStringLiteral("9Z"), sigla)), VALIDACAO_ERRO);
    EXPECT_EQ(tab->ValidaApagaCategoria(pos(tab->GetCategorias(), QStringLiteral("C"), sigla)),
              VALIDACAO_ERRO);
    EXPECT_EQ(tab->ValidaApagaCategoria(pos(tab->GetCategorias(), QStringLiteral("LIVRE"), sigla)),
              VALIDACAO_OK);
    EXPECT_EQ(tab->ValidaApagaDisciplina(pos(tab->GetDisciplinas(), QStringLiteral("MAT"), sigla)),
              VALIDACAO_ERRO);
    EXPECT_EQ(tab->ValidaApagaTipoSala(pos(tab->GetTiposSala(), QStringLiteral("N"), sigla)), VALIDACAO_ERRO);
    EXPECT_EQ(tab->ValidaApagaDocente(0), VALIDACAO_ERRO);
    // A place past the end of the list is answered with an error and its own box, so a stale
    // selection is reported as a record that doesn't exist.
    EXPECT_EQ(tab->ValidaApagaDocente(99), VALIDACAO_ERRO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Impossivel Apagar. ", "Registo não existe."));
    // A course still in another term's plan stays; one planned only in the open term goes, with its rows.
    EXPECT_EQ(tab->ValidaApagaCurso(pos(tab->GetCursos(), QStringLiteral("CT"), sigla)), VALIDACAO_ERRO);
    // The refused deletion left the plan row in its place.
    EXPECT_EQ(Count(QStringLiteral("PlanoCursos"), QStringLiteral("CodigoCurso=1")), 1);
    EXPECT_EQ(tab->ValidaApagaCurso(pos(tab->GetCursos(), QStringLiteral("HU"), sigla)), VALIDACAO_OK);
    // The accepted check has itself deleted the plan row of HU, so it must be asked only when the
    // course is really about to go.
    EXPECT_EQ(Count(QStringLiteral("PlanoCursos"), QStringLiteral("CodigoCurso=2")), 0);
}

TEST_F(ValidacaoTest, ApagarEpocaLimpaAsMarcasDeFim) {
    Epoca2e3();
    // Term 1 becomes both current and consolidated. Its refusal below names the current term, so
    // that check comes before the one for consolidated terms.
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca IN (1, 3)");
    Linha("Turmas", "Sigla Titulo Epoca_Fim", {"8A", "Oitavo A", 2});
    Linha("Turmas", "Sigla Titulo Epoca_Fim", {"8B", "Oitavo B", 2});
    Linha("Turmas", "Sigla Titulo Epoca_Fim", {"8C", "Oitavo C", 3});
    Exec("UPDATE Docentes SET Epoca_Final=2 WHERE Numero=1");
    AbreStore();
    // The check takes the term's place in the list, which need not match its number.
    const auto posEpoca = [&](int n) {
        for (size_t i = 0; i < tab->GetEpocas().size(); ++i)
            if (tab->GetEpocas()[i]->GetNumEpoca() == n)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(tab->ValidaFimValidade(posEpoca(1)), VALIDACAO_ERRO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Impossivel Apagar. ", "Época Corrente."));
    EXPECT_EQ(tab->ValidaFimValidade(posEpoca(3)), VALIDACAO_ERRO);
    EXPECT_EQ(UltimaCaixa(), Caixa("Impossivel Apagar. ", "Época Consolidada."));

    // Makes sure the class starts out ending in term 2; otherwise the null expected after the
    // check would prove nothing.
    ASSERT_EQ(tab->GetTurma(QStringLiteral("8A"))->GetEpocaFim(), tab->GetEpoca(2));
    // An accepted check also clears the end marks that point to the term, both in the tables and
    // in the loaded classes and teachers. GetEpocaFim returns a pointer, so a mark left in memory
    // would refer to a term that is about to be deleted.
    EXPECT_EQ(tab->ValidaFimValidade(posEpoca(2)), VALIDACAO_OK);
    EXPECT_EQ(Count(QStringLiteral("Turmas"), QStringLiteral("Epoca_Fim=2")), 0);
    EXPECT_EQ(Count(QStringLiteral("Docentes"), QStringLiteral("Epoca_Final=2")), 0);
    EXPECT_EQ(Count(QStringLiteral("Turmas"), QStringLiteral("Epoca_Fim=3")), 1);
    EXPECT_EQ(tab->GetTurma(QStringLiteral("8A"))->GetEpocaFim(), nullptr);
    EXPECT_EQ(tab->GetTurma(QStringLiteral("8B"))->GetEpocaFim(), nullptr);
    // Marks for another term are kept: 8C still ends in term 3.
    EXPECT_EQ(tab->GetTurma(QStringLiteral("8C"))->GetEpocaFim(), tab->GetEpoca(3));
    EXPECT_EQ(tab->GetProfessor(1)->GetEpocaFim(), nullptr);
}

TEST_F(ValidacaoTest, ApagarAtribuicaoComAulaPerguntaENaoGuardaTudo) {
    Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Tipo_Sala_Teorica", {"EV", "EV", 1, "N"});
    // EV is assigned but has no lesson, so its deletion is confirmed without a question.
    Atribuicao(QStringLiteral("7A"), QStringLiteral("EV"), {1});
    AbreStore();
    EXPECT_TRUE(tab->ConfirmaApagaDiscTurma(D("7A", "EV")));
    EXPECT_TRUE(msg->perguntas.isEmpty());
    Coloca("7A", "MAT", 1, 1);
    // The answer is set before the call because the question is asked inside it. "No" makes the
    // function return false, and the lesson placed at day 1, hour 1 is still there.
    msg->resposta = IDNO;
    EXPECT_FALSE(tab->ConfirmaApagaDiscTurma(D("7A", "MAT")));
    EXPECT_EQ(msg->perguntas,
              QStringList{QStringLiteral(
                  "Vai apagar toda a informação dependente desta atribuição de disciplina.\nQuer "
                  "continuar?")});
    EXPECT_EQ(Celula("7A", 1, 1), QStringLiteral("MAT"));
}

TEST_F(ValidacaoTest, SiglaComAspaPassaEmTodasAsVerificacoes) {
    // An apostrophe ends a text literal in SQL, so a key holding one breaks any query that joins
    // it in unescaped. These rows put such keys through checks of classes, rooms and room types.
    Linha("Turmas", "Sigla Titulo", {"O'Neil", "Turma O'Neil"});
    Linha("Salas", "Sigla Tipo Capacidade", {"S'1", "N", 30});
    AbreStore();
    const ::Turma* t = tab->GetTurma(QStringLiteral("O'Neil"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(tab->ValidaAlteraTurma(t, QStringLiteral("O'Neill"), nullptr), VALIDACAO_CHAVE_MODIFICADA);
    EXPECT_EQ(tab->ValidaInsereTurma(QStringLiteral("O'Neil")), VALIDACAO_CHAVE_EXISTE);
    for (size_t i = 0; i < tab->GetSalas().size(); ++i) {
        if (tab->GetSalas()[i]->GetSigla() == QStringLiteral("S'1")) {
            EXPECT_EQ(tab->ValidaApagaSala(static_cast<int>(i)), VALIDACAO_OK);
        }
    }
    EXPECT_EQ(tab->ValidaAlteraTipoSala(QStringLiteral("T'X"), QStringLiteral("T'Y")),
              VALIDACAO_CHAVE_MODIFICADA);
    // The one box is that of the duplicate O'Neil; the other checks must have shown nothing.
    EXPECT_EQ(msg->erros.size(), 1);
}

} // namespace

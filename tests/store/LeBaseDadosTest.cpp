// Reading terms from another database file: the guards, the reference mergers with their report,
// the terms written (new, overwritten, refused), the teacher and course maps, and a failure that
// must leave the database and the store's records as they were.
#include "LinhasTabela.h"
#include "MemoriaReferencias.h"
#include "OperacoesFixture.h"
#include "TrabalhoRetido.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DatabaseSchema.h"
#include "model/Curso.h"
#include "model/Disciplina.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/BasesAbertas.h"
#include "store/OrvoCursorTurma.h"
#include "support/OutroDetentor.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <unistd.h>

namespace {

void Insere(CADODatabase* db, const char* tabela, const char* colunas, const QVariantList& valores) {
    QStringList cols = QString::fromLatin1(colunas).split(QLatin1Char(' '));
    for (QString& c : cols)
        c = QLatin1Char('[') + c + QLatin1Char(']');
    QStringList marcas;
    for (int i = 0; i < cols.size(); ++i)
        marcas << QStringLiteral("?");
    db->Execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QString::fromLatin1(tabela), cols.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
        valores);
}

int Dia(const QDate& d) {
    return static_cast<int>(QDate(1899, 12, 30).daysTo(d));
}

void EpocaEm(CADODatabase* db, int num, const char* sigla, const QDate& inicio, int indice, int horas,
             int inicioAlmoco) {
    Insere(db, "Epocas",
           "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas Tempos_Hora IndiceTabNomeDias "
           "IndiceTabNomeHoras "
           "IndiceTabNomeHorasExtra Consolidada Visivel IDPai Inicio_Almoco Fim_Almoco Duracao_Almoco",
           {num, sigla, Dia(inicio), 5, horas, 1.0, indice, indice, indice, 0, 1, 0, inicioAlmoco,
            inicioAlmoco ? inicioAlmoco + 1 : 0, inicioAlmoco ? 1 : 0});
}

void NomesEm(CADODatabase* db, int indice, const QString& prefixo, int horas) {
    for (int d = 1; d <= 5; ++d)
        Insere(db, "Dias", "NumEpoca NumDia NomeDia",
               {indice, d, QStringLiteral("%1D%2").arg(prefixo).arg(d)});
    for (int h = 1; h <= horas; ++h)
        Insere(db, "Horas", "NumEpoca Hora Nomehora TipoHora",
               {indice, h, QStringLiteral("%1H%2").arg(prefixo).arg(h), 1});
    Insere(db, "HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra",
           {indice, 1, prefixo + QStringLiteral("Apoio")});
}

void AtribuicaoEm(CADODatabase* db, int epoca, const char* turma, const char* disc,
                  const char* tipo = "Teo") {
    Insere(db, "AtribuicaoDisciplinas",
           "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
           {epoca, turma, disc, tipo, 0, 2, 25, 2, 0});
    for (int i = 1; i <= 2; ++i)
        Insere(db, "DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
               {epoca, turma, disc, tipo, 0, i, 1});
}

void LeccionaEm(CADODatabase* db, int epoca, const char* turma, const char* disc, int docente) {
    Insere(db, "AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
           {epoca, turma, disc, "Teo", 0, docente, 100});
}

class LeBaseDadosTest : public OperacoesFixture {
protected:
    // This file: the store's small school (term 1 "T1", open), plus courses C1 and C2, a subject FQ
    // taught with practical lessons in laboratories, and term 2 "T2" with settings of its own.
    //
    // The other file: term 1 "E1" (new here), term 2 "T2" (the same sigla and date as this file's
    // term 2), terms 3 and 4 "T1" (the open term's sigla and day). E1 holds classes 7A and 8B, rooms S1,
    // S9, a room missing from its rooms and a lesson without room, teachers 11 "AS" (this file's
    // teacher 1), 12 "NV" (new) and 13 with an empty code; course plans of C2 (the same as here)
    // and of a course it does not have.
    void SetUp() override {
        OperacoesFixture::SetUp();
        Linha("TiposSala", "Sigla Descricao", {"LAB", "Laboratório"});
        Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {1, "C1", "Curso Um", "X1"});
        Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {2, "C2", "Curso Dois", "X2"});
        Linha("Disciplinas",
              "Sigla Nome Codigo Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica Tipo_Sala_Pratica",
              {"FQ", "Física", "F1", 1, 1, "N", "LAB"});
        Atribuicao(QStringLiteral("7A"), QStringLiteral("FQ"), {1});
        Exec("UPDATE AtribuicaoDisciplinas SET TipoAula='Pra' WHERE Disciplina='FQ'");
        Exec("UPDATE DuracaoAulas SET TipoAula='Pra' WHERE Disciplina='FQ'");
        EpocaEm(school.get(), 2, "T2", QDate(2025, 1, 6), 1, 6, 3);
        Atribuicao(QStringLiteral("7A"), QStringLiteral("POR"), {1, 1, 1}, 2);

        CADODatabase* o = outra.get();
        o->Execute(QStringLiteral("UPDATE Definicoes SET EpocaInicio=1"));
        Insere(o, "TiposSala", "Sigla Descricao", {"N", "Normal"});
        Insere(o, "TiposSala", "Sigla Descricao", {"LAB", "Laboratório"});
        Insere(o, "Categorias", "Sigla Descricao Max_Horas_Dia Numero_Max_Horas",
               {"C", "Categoria", 8.0, 22.0});
        Insere(o, "GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {5, "G5", "Grupo cinco"});
        Insere(o, "Cursos", "Codigo Sigla Designacao CodigoXml", {7, "C1", "Outro Curso", "Y1"});
        Insere(o, "Cursos", "Codigo Sigla Designacao CodigoXml", {8, "C2", "Curso Dois", "X2"});
        Insere(o, "Turmas", "Sigla Titulo", {"7A", "Sétimo A novo"});
        Insere(o, "Turmas", "Sigla Titulo", {"8B", "Oitavo B"});
        Insere(o, "Salas", "Sigla Tipo Capacidade Codigo", {"S1", "N", 25, "s1"});
        Insere(o, "Salas", "Sigla Tipo Capacidade Codigo", {"S9", "N", 40, "s9"});
        for (const char* s : {"MAT", "POR"})
            Insere(o, "Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
                   {s, s, 1, 0, "N"});
        // FQ offered there without practical lessons.
        Insere(o, "Disciplinas", "Sigla Nome Codigo Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
               {"FQ", "Física", "F1", 1, 0, "N"});
        Insere(o, "Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
               {11, "AS", "Ana Silva", "C", 22.0});
        Insere(o, "Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas IDGrupo",
               {12, "NV", "Nuno Vaz", "C", 20.0, 5});
        Insere(o, "Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
               {13, "", "Sem Código", "C", 20.0});

        EpocaEm(o, 1, "E1", QDate(2025, 2, 3), 1, 6, 0);
        NomesEm(o, 1, QStringLiteral("e"), 6);
        Insere(o, "Cores", "NumEpoca CorAulas CorDias CorHoras CorTemposVazios CorTemposNaoLectivos",
               {1, 11, 12, 13, 14, 15});
        AtribuicaoEm(o, 1, "7A", "MAT");
        AtribuicaoEm(o, 1, "8B", "POR");
        AtribuicaoEm(o, 1, "7A", "FQ");
        LeccionaEm(o, 1, "7A", "MAT", 11);
        LeccionaEm(o, 1, "8B", "POR", 12);
        LeccionaEm(o, 1, "7A", "FQ", 13);
        Insere(o, "ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 13, 1, 2.0});
        Insere(o, "ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 12, 1, 1.5});
        Insere(o, "DirectorTurma", "NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem", {1, "7A", 13, 0, 12, "", 0});
        Insere(o, "PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 8, "7A", 7});
        Insere(o, "PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 99, "8B", 8});
        Insere(o, "Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
               {1, "7A", "MAT", "Teo", 0, 1, 1, "S1", 0});
        Insere(o, "Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
               {1, "7A", "MAT", "Teo", 0, 2, 1, "S9", 0});
        Insere(o, "Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
               {1, "8B", "POR", "Teo", 0, 1, 2, "SX", 0});
        Insere(o, "Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
               {1, "8B", "POR", "Teo", 0, 2, 2, "", 0});

        // T2 with 4 hours and no lunch window: every value replaces this file's, zeros included.
        EpocaEm(o, 2, "T2", QDate(2025, 1, 6), 2, 4, 0);
        NomesEm(o, 2, QStringLiteral("t"), 4);
        AtribuicaoEm(o, 2, "7A", "MAT");
        LeccionaEm(o, 2, "7A", "MAT", 12);

        // The open term's sigla and date, a quarter of a second later; and the same day at 9h36.
        EpocaEm(o, 3, "T1", QDate(2024, 9, 16), 1, 6, 0);
        o->Execute(QStringLiteral("UPDATE Epocas SET Data_Inicio=Data_Inicio+0.000003 WHERE NumEpoca=3"));
        AtribuicaoEm(o, 3, "7A", "MAT");
        EpocaEm(o, 4, "T1", QDate(2024, 9, 16), 1, 6, 0);
        o->Execute(QStringLiteral("UPDATE Epocas SET Data_Inicio=Data_Inicio+0.4 WHERE NumEpoca=4"));
        AtribuicaoEm(o, 4, "7A", "MAT");

        caminhoOutra = outra.path;
        outra.db.reset();
        AbreStore();
    }

    bool Le(const std::vector<int>& epocas) { return tab->LeBaseDados(caminhoOutra, epocas, erros); }
    // Rows added to the other file after the set-up.
    template <class F> void NaOutra(F&& escreve) {
        CADODatabase o;
        o.Open(caminhoOutra);
        escreve(&o);
    }
    int NumeroDe(const char* sigla) {
        return Scalar(QStringLiteral("SELECT NumEpoca FROM Epocas WHERE Sigla=?"),
                      {QString::fromLatin1(sigla)})
            .toInt();
    }
    bool TemErro(const QString& registo, const QString& anterior) const {
        for (const BugData& b : erros)
            if (b.registo == registo && b.erro == anterior)
                return true;
        return false;
    }
    // The error boxes shown, without the blanks that join their texts.
    QStringList Caixas() const {
        QStringList c;
        for (const QString& e : msg->erros)
            c << e.trimmed();
        return c;
    }
    QStringList Registos() const {
        QStringList r;
        for (const BugData& b : erros)
            r << b.registo + QStringLiteral(" / ") + b.erro;
        return r;
    }
    QStringList Memoria() const { return MemoriaReferencias(tab.get()); }
    QByteArray Resumo(const QString& caminho) const {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    SchoolDatabase outra;
    QString caminhoOutra;
    std::vector<BugData> erros;
};

TEST_F(LeBaseDadosTest, Guardas) {
    const QStringList antes = Tudo(school.get());
    // No term chosen: nothing asked, nothing shown.
    EXPECT_FALSE(Le({}));
    EXPECT_TRUE(msg->perguntas.isEmpty());
    EXPECT_TRUE(msg->erros.isEmpty());

    // The open file through a symbolic link: refused before anything is asked or attached.
    QTemporaryDir pasta;
    const QString ligacao = pasta.filePath(QStringLiteral("ligacao.mdb"));
    std::filesystem::create_symlink(school.path.toStdString(), ligacao.toStdString());
    EXPECT_FALSE(tab->LeBaseDados(ligacao, {1}, erros));
    EXPECT_EQ(Caixas(), QStringList{CBasesAbertas::Recusa(ligacao)});
    EXPECT_FALSE(tab->AbreBaseDadosExterna(ligacao));
    EXPECT_TRUE(msg->perguntas.isEmpty());

    // A path that names no file is never created.
    msg->erros.clear();
    const QString nenhum = pasta.filePath(QStringLiteral("nenhum.mdb"));
    EXPECT_FALSE(tab->LeBaseDados(nenhum, {1}, erros));
    EXPECT_EQ(msg->erros.size(), 1);
    EXPECT_FALSE(QFile::exists(nenhum));

    // A file of version 17.
    msg->erros.clear();
    {
        SchoolDatabase velha;
        velha.db->Execute(QStringLiteral("UPDATE Definicoes SET Versao=17"));
        velha.db.reset();
        EXPECT_FALSE(tab->LeBaseDados(velha.path, {1}, erros));
        EXPECT_FALSE(tab->AbreBaseDadosExterna(velha.path));
    }
    EXPECT_EQ(Caixas(), (QStringList{QStringLiteral("Versão incorrecta da base dados."),
                                     QStringLiteral("Versão incorrecta da base dados.")}));
    EXPECT_TRUE(msg->perguntas.isEmpty());

    // No to the question: nothing written, the other file untouched.
    msg->erros.clear();
    const QByteArray resumoOutra = Resumo(caminhoOutra);
    msg->respostas = {IDNO};
    EXPECT_FALSE(Le({1, 2}));
    ASSERT_EQ(msg->perguntas.size(), 1);
    EXPECT_EQ(msg->perguntas[0],
              QStringLiteral("Vai alterar a base de dados.\n\nSe responder afirmativamente não "
                             "há possibilidade de desfazer esta operação.\nDeseja prosseguir ?"));
    EXPECT_TRUE(msg->erros.isEmpty());
    EXPECT_TRUE(erros.empty());
    EXPECT_EQ(Tudo(school.get()), antes);
    EXPECT_EQ(Resumo(caminhoOutra), resumoOutra);

    // The picker's view of the other file: open, read-only.
    auto db = tab->AbreBaseDadosExterna(caminhoOutra);
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->IsReadOnly());
    EXPECT_THROW(db->Execute(QStringLiteral("DELETE FROM Epocas")), CADOException);
}

TEST_F(LeBaseDadosTest, LeDuasEpocas) {
    const QByteArray resumoOutra = Resumo(caminhoOutra);
    ASSERT_TRUE(Le({1, 2}));
    EXPECT_EQ(Resumo(caminhoOutra), resumoOutra);
    // The only box counts what was refused, left out or changed on the way, which the list shows:
    // the teacher with an empty code (refused by the checks), the rows that name it or a course
    // that is not here, and a lesson whose room is not here.
    EXPECT_EQ(Caixas(),
              QStringList{QStringLiteral("6 registo(s) da base de dados externa não foram lidos como "
                                         "estavam. Constam da lista.")});
    EXPECT_TRUE(
        TemErro(QStringLiteral("Docente nº 13"), QStringLiteral("Recusado: Valor impossivel. <Código>")))
        << Registos().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(TemErro(QStringLiteral("Época E1: Aulas"),
                        QStringLiteral("Sala SX sem correspondência: copiado sem sala")));

    // Records overwritten, with this file's previous content.
    EXPECT_TRUE(TemErro(QStringLiteral("Curso: C1"), QStringLiteral("Designação: Curso Um; Código: X1")))
        << Registos().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(TemErro(QStringLiteral("Turma: 7A"), QStringLiteral("Título: Sétimo A")));
    EXPECT_TRUE(TemErro(QStringLiteral("Sala: S1"), QStringLiteral("Tipo de Sala: N; Capacidade: 30")));
    // The identical course and FQ (offered there without practical lessons) are neither written
    // nor reported.
    for (const BugData& b : erros) {
        EXPECT_NE(b.registo, QStringLiteral("Curso: C2"));
        EXPECT_FALSE(b.registo.startsWith(QStringLiteral("Disciplina FQ")));
        EXPECT_FALSE(b.registo.startsWith(QStringLiteral("Docente: AS")));
        EXPECT_EQ(b.marca, 0);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Codigo || Designacao || CodigoXml FROM Cursos WHERE Sigla='C2'")),
              QVariant(QStringLiteral("2Curso DoisX2")));
    EXPECT_EQ(Scalar(QStringLiteral(
                  "SELECT Aulas_Praticas || Tipo_Sala_Pratica FROM Disciplinas WHERE Sigla='FQ'")),
              QVariant(QStringLiteral("1LAB")));
    ASSERT_TRUE(tab->GetDisciplina(QStringLiteral("FQ"))->GetTipoPratica());
    EXPECT_EQ(tab->GetDisciplina(QStringLiteral("FQ"))->GetTipoPratica()->GetSigla(), QStringLiteral("LAB"));
    EXPECT_EQ(tab->GetTurma(QStringLiteral("7A"))->GetTitulo(), QStringLiteral("Sétimo A novo"));
    EXPECT_TRUE(tab->GetTurma(QStringLiteral("8B")));
    EXPECT_EQ(tab->GetSala(QStringLiteral("S1"))->GetCapacidade(), 25);
    EXPECT_TRUE(tab->GetSala(QStringLiteral("S9")));
    // A room missing from the other file's rooms is skipped.
    EXPECT_FALSE(tab->GetSala(QStringLiteral("SX")));
    EXPECT_EQ(Count(QStringLiteral("Salas"), QStringLiteral("Sigla='SX' OR Sigla=''")), 0);

    // E1 is a new term; T2 keeps its number.
    const int e1 = NumeroDe("E1");
    EXPECT_EQ(e1, 3);
    EXPECT_EQ(NumeroDe("T2"), 2);
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 3);
    ASSERT_TRUE(tab->GetEpoca(e1));
    EXPECT_EQ(tab->GetEpoca(e1)->GetNomeDia(1), QStringLiteral("eD1"));
    EXPECT_EQ(tab->GetEpoca(e1)->GetCorAulas(), 11u);

    // The teacher map: AS is teacher 1 here (11 there); NV the new teacher 3 with group G5.
    const Professor* nv = nullptr;
    for (const auto& p : tab->GetProfessores())
        if (p->GetCodigo() == QLatin1String("NV"))
            nv = p.get();
    ASSERT_TRUE(nv);
    EXPECT_EQ(nv->GetNumero(), 3);
    ASSERT_TRUE(nv->GetGrupo());
    EXPECT_EQ(nv->GetGrupo()->GetCodigo(), QStringLiteral("G5"));
    EXPECT_EQ(
        Linhas(school.get(), QStringLiteral("AtribuicaoDocentes"), QStringLiteral("NumEpoca=%1").arg(e1)),
        (QStringList{QStringLiteral("%1|'7A'|'MAT'|'Teo'|0|1|100").arg(e1),
                     QStringLiteral("%1|'8B'|'POR'|'Teo'|0|3|100").arg(e1)}));
    // Teacher 13 (refused) reaches nobody: its service is left out, as a director it becomes 0;
    // course 99 (not there) leaves its plan row out; each is listed.
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("ServicoDocente"), QStringLiteral("NumEpoca=%1").arg(e1)),
              QStringList{QStringLiteral("%1|3|1|1.5").arg(e1)});
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("DirectorTurma"), QStringLiteral("NumEpoca=%1").arg(e1)),
              QStringList{QStringLiteral("%1|'7A'|0|0|3|''|0").arg(e1)});
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("PlanoCursos"), QStringLiteral("NumEpoca=%1").arg(e1)),
              QStringList{QStringLiteral("%1|2|'7A'|7").arg(e1)});
    EXPECT_TRUE(TemErro(QStringLiteral("Época E1: ServicoDocente"),
                        QStringLiteral("Docente nº 13 sem correspondência: não copiado")));
    EXPECT_TRUE(TemErro(QStringLiteral("Época E1: AtribuicaoDocentes"),
                        QStringLiteral("Docente nº 13 sem correspondência: não copiado")));
    EXPECT_TRUE(TemErro(QStringLiteral("Época E1: DirectorTurma"),
                        QStringLiteral("NumDoc 13 sem correspondência: substituído por 0")));
    EXPECT_TRUE(TemErro(QStringLiteral("Época E1: PlanoCursos"),
                        QStringLiteral("Curso nº 99 sem correspondência: não copiado")));
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("NumDoc NOT IN (1, 2, 3)")), 0);
    // The lessons of E1 with their rooms.
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca=?"), {e1}), 4);

    // T2 overwritten under its number: the other file's values, zeros included, fresh name tables.
    const QVariant t2 =
        Scalar(QStringLiteral("SELECT Numero_Horas || ',' || Inicio_Almoco || ',' || "
                              "IndiceTabNomeDias || ',' || IndiceTabNomeHoras FROM Epocas WHERE "
                              "NumEpoca=2"));
    const QVariant indicesE1 =
        Scalar(QStringLiteral("SELECT IndiceTabNomeDias FROM Epocas WHERE NumEpoca=?"), {e1});
    EXPECT_EQ(indicesE1.toInt(), 2);
    EXPECT_EQ(t2, QVariant(QStringLiteral("4,0,3,3")));
    EXPECT_EQ(tab->GetEpoca(2)->GetNumero_Horas(), 4);
    EXPECT_EQ(tab->GetEpoca(2)->GetNomeHora(1), QStringLiteral("tH1"));
    EXPECT_EQ(
        Linhas(school.get(), QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=2")).size(),
        1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc FROM AtribuicaoDocentes WHERE NumEpoca=2")), QVariant(3));
    // The open term is untouched.
    EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IndiceTabNomeDias FROM Epocas WHERE NumEpoca=1")), QVariant(1));
}

TEST_F(LeBaseDadosTest, EpocaCorrenteRecusadaEAOutraLida) {
    // Term 3 is the open term within half a second; term 4 starts later on the open term's day,
    // where the open term would be the one overwritten: both refused.
    ASSERT_TRUE(Le({3, 4, 1}));
    EXPECT_EQ(Caixas().count(QStringLiteral("Não é possivel alterar época corrente!")), 2);
    EXPECT_EQ(NumeroDe("E1"), 3);
    // The open term kept its assignments.
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=1")), 3);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla='T1'")), 1);
}

// Nothing can be read when the only term chosen is the open one, or the term checks refuse every
// term: the read says so, and neither the mergers nor anything else has changed the database.
TEST_F(LeBaseDadosTest, LeituraSemEpocaNaoMudaNada) {
    NaOutra([](CADODatabase* o) {
        EpocaEm(o, 6, "E6", QDate(2025, 4, 7), 1, 6, 0);
        o->Execute(QStringLiteral("UPDATE Epocas SET Data_Inicio=NULL WHERE NumEpoca=6"));
        AtribuicaoEm(o, 6, "8B", "POR");
    });
    const QStringList antes = Tudo(school.get());
    const QStringList memoria = Memoria();
    EXPECT_FALSE(Le({3}));
    EXPECT_EQ(Caixas(), (QStringList{QStringLiteral("Não é possivel alterar época corrente!"),
                                     QStringLiteral("Nenhuma época foi lida.")}));
    EXPECT_TRUE(msg->perguntas.isEmpty());

    msg->erros.clear();
    EXPECT_FALSE(Le({6}));
    EXPECT_EQ(msg->perguntas.size(), 1);
    ASSERT_EQ(Caixas().size(), 2) << Caixas().join('\n').toStdString();
    EXPECT_TRUE(Caixas()[0].contains(QStringLiteral("Data: <Dia>")));
    EXPECT_EQ(Caixas()[1], QStringLiteral("Nenhuma época foi lida."));
    EXPECT_TRUE(erros.empty());
    EXPECT_EQ(Tudo(school.get()), antes);
    EXPECT_EQ(Memoria(), memoria);
}

// Keys that differ only in letter case name this database's records, and the copied rows take
// this database's spelling; a record the checks refuse is listed, not shown, and the rows of a
// class, subject or room that did not arrive are left out and listed. One box counts them.
TEST_F(LeBaseDadosTest, ChavesEmOutraCaixaERegistosQueNaoChegaram) {
    OrvoCursorTurma(tab.get()).Insere(QStringLiteral("12E"), QStringLiteral("Doze E"), nullptr, 0, 0, 1);
    NaOutra([](CADODatabase* o) {
        EpocaEm(o, 5, "E5", QDate(2025, 3, 3), 1, 6, 0);
        Insere(o, "Turmas", "Sigla Titulo", {"12e", "Doze E"});
        Insere(o, "Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
               {"GEO", "Geografia", 1, 0, "n"});
        AtribuicaoEm(o, 5, "12e", "mat");
        AtribuicaoEm(o, 5, "12e", "GEO");
        LeccionaEm(o, 5, "12e", "mat", 11);
        Insere(o, "Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
               {5, "12e", "mat", "Teo", 0, 1, 1, "s1", 0});
        Insere(o, "Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
               {5, "12e", "GEO", "Teo", 0, 2, 1, "", 0});
        Insere(o, "LegendaTurmas", "NumEpoca Turma Px Py Impressao", {5, "9Z", 1, 1, 1});
        Insere(o, "ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora", {5, "SY", 1, 1, 0});
    });
    ASSERT_TRUE(Le({5}));
    EXPECT_EQ(Caixas(),
              QStringList{QStringLiteral("6 registo(s) da base de dados externa não foram lidos como "
                                         "estavam. Constam da lista.")});
    const QStringList listados{
        "Disciplina: GEO / Recusado: Campo necessário está vazio. Código: <Código da disciplina>",
        "Época E5: AtribuicaoDisciplinas / Disciplina GEO sem correspondência: não copiado",
        "Época E5: Aulas / Disciplina GEO sem correspondência: não copiado",
        "Época E5: DuracaoAulas / Disciplina GEO sem correspondência: não copiado",
        "Época E5: LegendaTurmas / Turma 9Z sem correspondência: não copiado",
        "Época E5: ProibicaoSalas / Sala SY sem correspondência: não copiado",
    };
    for (const QString& l : listados)
        EXPECT_TRUE(Registos().contains(l)) << l.toStdString() << "\n" << Registos().join('\n').toStdString();
    // No second record for 12E, MAT or S1; the copied rows spell them as this database does.
    EXPECT_EQ(Count(QStringLiteral("Turmas"), QStringLiteral("Sigla='12E'")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sigla FROM Turmas WHERE Sigla='12E'")).toString(),
              QStringLiteral("12E"));
    EXPECT_EQ(tab->GetTurmas().size(), 2u);
    EXPECT_EQ(tab->GetDisciplina(QStringLiteral("GEO")), nullptr);
    const int e5 = NumeroDe("E5");
    EXPECT_EQ(
        Linhas(school.get(), QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=%1").arg(e5)),
        QStringList{QStringLiteral("%1|'12E'|'MAT'|'Teo'|0|2.0|NULL|25|NULL|2|0|NULL").arg(e5)});
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("Aulas"), QStringLiteral("NumEpoca=%1").arg(e5)),
              QStringList{QStringLiteral("%1|'12E'|'MAT'|'Teo'|0|1|1|'S1'|0").arg(e5)});
    EXPECT_EQ(
        Linhas(school.get(), QStringLiteral("AtribuicaoDocentes"), QStringLiteral("NumEpoca=%1").arg(e5)),
        QStringList{QStringLiteral("%1|'12E'|'MAT'|'Teo'|0|1|100").arg(e5)});
    // The term loads with its lesson in its room, without a word.
    msg->erros.clear();
    tab->ConstroiModelo(e5);
    EXPECT_TRUE(msg->erros.isEmpty()) << msg->erros.join('\n').toStdString();
    ASSERT_TRUE(tab->GetTurmaHorario(QStringLiteral("12E")));
    EXPECT_EQ(tab->GetTurmaHorario(QStringLiteral("12E"))->GetGrelha()->GetNumAulasColocadas(), 1);
}

// The rows the load would refuse are not copied by the read (they made the user's own database hang
// on the term); time units per hour no week can hold are read as 1. Each is listed.
TEST_F(LeBaseDadosTest, LinhasQueACargaRecusaNaoSaoCopiadas) {
    NaOutra([](CADODatabase* o) {
        EpocaEm(o, 7, "E7", QDate(2025, 5, 5), 1, 6, 0);
        o->Execute(QStringLiteral("UPDATE Epocas SET Tempos_Hora=1e9 WHERE NumEpoca=7"));
        AtribuicaoEm(o, 7, "7A", "MAT");
        const char* colunas =
            "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao";
        Insere(o, "AtribuicaoDisciplinas", colunas, {7, "7A", "MAT", "Teo", 0.5, 2, 25, 2, 0});
        Insere(o, "AtribuicaoDisciplinas", colunas, {7, "7A", "POR", "Teo", 0, 2, 25, -3, 0});
        Insere(o, "AtribuicaoDisciplinas", colunas, {7, "8B", "POR", "Teo", 0, 1e9, 25, 2, 0});
        Insere(o, "DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
               {7, "7A", "MAT", "Teo", 0, 3, 2147483647});
        const char* aula = "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa";
        Insere(o, "Aulas", aula, {7, "7A", "MAT", "Teo", 0, 1, 1, "", 0});
        Insere(o, "Aulas", aula, {7, "7A", "MAT", "Teo", 0, 1, 4.5, "", 0});
        Insere(o, "Aulas", aula, {7, "7A", "MAT", "Teo", 0, 9, 1, "", 0});
    });
    ASSERT_TRUE(Le({7}));
    const int e7 = NumeroDe("E7");
    const QStringList listados{
        "Época E7 / Tempos_Hora inválido (1000000000): lido como 1",
        "Época E7: AtribuicaoDisciplinas / Disciplina MAT (T) da turma 7A com divisão inválida (0.5): não "
        "copiada",
        "Época E7: AtribuicaoDisciplinas / Disciplina POR (T) da turma 7A com número de aulas inválido (-3): "
        "não copiada",
        "Época E7: AtribuicaoDisciplinas / Disciplina POR (T) da turma 8B com horas semanais inválidas "
        "(1000000000): não copiada",
        "Época E7: DuracaoAulas / Aula 3 da disciplina MAT (T) da turma 7A com duração de aula inválida "
        "(2147483647): não copiada",
        "Época E7: Aulas / Aula fora da grelha horária: 7A, MAT, dia 1, hora 4.5: não copiada",
        "Época E7: Aulas / Aula fora da grelha horária: 7A, MAT, dia 9, hora 1: não copiada",
    };
    for (const QString& l : listados)
        EXPECT_TRUE(Registos().contains(l)) << l.toStdString() << "\n" << Registos().join('\n').toStdString();
    EXPECT_EQ(Caixas(),
              QStringList{QStringLiteral("7 registo(s) da base de dados externa não foram lidos como "
                                         "estavam. Constam da lista.")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Tempos_Hora FROM Epocas WHERE NumEpoca=?"), {e7}).toDouble(),
              1.0);
    const QString filtro = QStringLiteral("NumEpoca=%1").arg(e7);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), filtro), 1);
    EXPECT_EQ(Count(QStringLiteral("DuracaoAulas"), filtro), 2);
    EXPECT_EQ(Count(QStringLiteral("Aulas"), filtro), 1);
    // The term loads without a word.
    msg->erros.clear();
    tab->ConstroiModelo(e7);
    EXPECT_TRUE(msg->erros.isEmpty()) << msg->erros.join('\n').toStdString();
    EXPECT_EQ(tab->GetSolucao()->GetNumModulos(), 2);
}

TEST_F(LeBaseDadosTest, LerDuasVezesSubstituiOConteudo) {
    const char* const tabelas[] = {
        "AtribuicaoDisciplinas", "AtribuicaoDocentes", "Aulas", "DirectorTurma", "Cores",
        "PlanoCursos",           "ServicoDocente"};
    ASSERT_TRUE(Le({1}));
    const int e1 = NumeroDe("E1");
    const QString filtro = QStringLiteral("NumEpoca=%1").arg(e1);
    std::vector<QStringList> primeira;
    for (const char* t : tabelas)
        primeira.push_back(Linhas(school.get(), QLatin1String(t), filtro));
    ASSERT_TRUE(Le({1}));
    EXPECT_EQ(NumeroDe("E1"), e1);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla='E1'")), 1);
    EXPECT_EQ(tab->GetEpocas().size(), 3u);
    for (size_t i = 0; i < std::size(tabelas); ++i)
        EXPECT_EQ(Linhas(school.get(), QLatin1String(tabelas[i]), filtro), primeira[i]) << tabelas[i];
    // The second read points the term at new name tables; the first ones stay behind.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IndiceTabNomeDias FROM Epocas WHERE NumEpoca=?"), {e1}),
              QVariant(3));
    EXPECT_EQ(Count(QStringLiteral("Dias"), QStringLiteral("NumEpoca=2")), 5);
    EXPECT_EQ(tab->GetEpoca(e1)->GetIndiceTabNomeDias(), 3);
    EXPECT_EQ(Count(QStringLiteral("Docentes")), 3);
}

TEST_F(LeBaseDadosTest, FalhaDeixaBaseERegistosComoEstavam) {
    // A trigger fails: in the copy of T2 (term 2 here), the second term read, after the mergers
    // and the whole first term were written; in the merger of classes (a cursor's own
    // transaction level), after the room types, groups and courses were written.
    const char* const gatilhos[] = {
        "CREATE TRIGGER falha BEFORE INSERT ON AtribuicaoDocentes WHEN NEW.NumEpoca = 2 BEGIN "
        "SELECT RAISE(ABORT, 'falha provocada'); END",
        "CREATE TRIGGER falha BEFORE INSERT ON Turmas BEGIN SELECT RAISE(ABORT, 'falha provocada'); END"};
    for (const char* gatilho : gatilhos) {
        Exec(gatilho);
        msg->erros.clear();
        const QStringList antes = Tudo(school.get());
        const QStringList memoria = Memoria();
        EXPECT_FALSE(Le({1, 2})) << gatilho;
        EXPECT_EQ(msg->erros.filter(QStringLiteral("falha provocada")).size(), 1) << gatilho;
        EXPECT_TRUE(erros.empty());
        EXPECT_EQ(Tudo(school.get()), antes) << gatilho;
        EXPECT_EQ(Memoria(), memoria) << gatilho;
        // The open term's model rebuilt on the records read again.
        ASSERT_TRUE(tab->GetSolucao());
        ASSERT_TRUE(tab->GetEpoca());
        EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
        ASSERT_TRUE(tab->GetTurmaHorario(QStringLiteral("7A")));
        EXPECT_EQ(tab->GetTurmaHorario(QStringLiteral("7A"))->GetTurma(),
                  tab->GetTurma(QStringLiteral("7A")));
        Exec("DROP TRIGGER falha");
    }
    // The connection is free again: a later read goes through.
    EXPECT_TRUE(Le({1, 2}));
    EXPECT_EQ(NumeroDe("E1"), 3);
}

// What a batch export reads goes on the worker while the read runs; the export is let go at the
// question before the read. The records freed by a failed read (to read them again) are freed
// only once the store has waited for the export and let it go.
TEST_F(LeBaseDadosTest, FalhaEsperaPelaExportacaoAntesDeLibertarOsRegistos) {
    class SoltaNaPergunta : public CMessageHandler {
    public:
        SoltaNaPergunta(std::shared_ptr<GuiaoMensagens> guiao, TrabalhoRetido* job)
            : m_Guiao(std::move(guiao)), m_pJob(job) {}
        void ShowError(const QString& text) override { m_Guiao->ShowError(text); }
        int Ask(const QString& text, int buttons) override {
            m_pJob->Solta();
            return m_Guiao->Ask(text, buttons);
        }

    private:
        std::shared_ptr<GuiaoMensagens> m_Guiao;
        TrabalhoRetido* m_pJob;
    };
    Exec("CREATE TRIGGER falha BEFORE INSERT ON Turmas BEGIN SELECT RAISE(ABORT, 'falha provocada'); END");
    auto job = std::make_unique<TrabalhoRetido>();
    ASSERT_TRUE(job->Inicia());
    TrabalhoRetido* exportacao = job.get();
    tab->SetExportThread(std::move(job));
    const auto anterior = CMessageHandler::Install(std::make_shared<SoltaNaPergunta>(msg, exportacao));
    EXPECT_FALSE(Le({1, 2}));
    CMessageHandler::Install(anterior);
    EXPECT_EQ(msg->erros.filter(QStringLiteral("falha provocada")).size(), 1);
    EXPECT_EQ(tab->GetExportThread(), nullptr) << "the export was waited for and let go";
    ASSERT_TRUE(tab->GetTurmaHorario(QStringLiteral("7A")));
}

// A school another ORVO holds is read by the holder's name only: by another name of the file (a hard
// link) the read is refused with the words of the open, and nothing is read or written.
TEST_F(LeBaseDadosTest, OutroNomeDeUmaEscolaDetidaERecusado) {
    COutroDetentor detentor(caminhoOutra);
    ASSERT_EQ(detentor.Estado(), CPosseEscrita::EEstado::Tomada);
    QTemporaryDir pasta;
    const QString ligacao = pasta.filePath(QStringLiteral("ligacao.mdb"));
    ASSERT_EQ(::link(QFile::encodeName(caminhoOutra).constData(), QFile::encodeName(ligacao).constData()), 0);
    const QStringList antes = Tudo(school.get());
    EXPECT_FALSE(tab->AbreBaseDadosExterna(ligacao));
    caminhoOutra = ligacao;
    EXPECT_FALSE(Le({1}));
    ASSERT_EQ(Caixas().size(), 2);
    for (const QString& caixa : Caixas())
        EXPECT_TRUE(caixa.startsWith(QStringLiteral("A base de dados \"%1\" está aberta para escrita noutro "
                                                    "programa ORVO, com outro nome do mesmo ficheiro")
                                         .arg(ligacao)))
            << caixa.toStdString();
    EXPECT_TRUE(msg->perguntas.isEmpty());
    EXPECT_EQ(Tudo(school.get()), antes);
    // By the holder's own name it is read.
    EXPECT_TRUE(tab->AbreBaseDadosExterna(outra.path));
}

TEST_F(LeBaseDadosTest, NomeDeFicheiroComCaracteresDeUri) {
    // '?', '#', '%' and blanks belong to the file name, not to the URI that attaches it.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("outra base?a=1#b%20 é.mdb"));
    ASSERT_TRUE(QFile::copy(caminhoOutra, caminho));
    ASSERT_TRUE(tab->AbreBaseDadosExterna(caminho));
    caminhoOutra = caminho;
    ASSERT_TRUE(Le({1}));
    EXPECT_EQ(NumeroDe("E1"), 3);
    // No file of another name (a name cut at '?' or '#') was made beside it.
    for (const QString& f : QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(f.startsWith(QStringLiteral("outra base?a=1#b%20 é.mdb"))) << f.toStdString();
}

} // namespace

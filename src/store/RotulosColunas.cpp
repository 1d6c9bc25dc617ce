#include "store/RotulosColunas.h"

#include <algorithm>

namespace {

// Each row gives the table, the column, the label and the page. The page is there to tell equal
// labels apart: Leg_Turmas_Fixa and Leg_Salas_Fixa share one label and differ by "Turmas" and
// "Salas". Columns set by one action may share a label without a page, as Px and Py do. A table
// and column pair belongs in one row, because Nome stops at the first match and a second row for
// the pair would not be reached. Table and column names must stay plain ASCII, as Nome compares
// them as Latin-1; labels and pages may hold accents, as they are read as UTF-8.
const CRotulosColunas::SRotulo Rotulos[] = {
    // The record forms ("Tabela").
    {"Docentes", "Codigo", "Código", nullptr},
    {"Docentes", "Categoria", "Categoria", nullptr},
    {"Docentes", "IDGrupo", "Grupo", nullptr},
    {"Docentes", "Nome", "Nome", nullptr},
    {"Docentes", "Grau_Academico", "Grau Académico", nullptr},
    {"Docentes", "Numero_Horas_Contratadas", "Nº de Horas Contratadas", nullptr},
    {"Docentes", "Creditos", "Créditos", nullptr},
    {"Docentes", "Email", "Email", nullptr},
    {"Docentes", "Epoca_Final", "Época Final", nullptr},
    {"Salas", "Sigla", "Sigla", nullptr},
    {"Salas", "Capacidade", "Capacidade", nullptr},
    {"Salas", "Tipo", "Tipo de Sala", nullptr},
    {"Salas", "Codigo", "Código", nullptr},
    {"Salas", "Epoca_Fim", "Época Final", nullptr},
    {"Turmas", "Sigla", "Sigla", nullptr},
    {"Turmas", "Titulo", "Título", nullptr},
    {"Turmas", "Epoca_Fim", "Época Final", nullptr},
    {"Disciplinas", "Sigla", "Sigla", nullptr},
    {"Disciplinas", "Nome", "Nome", nullptr},
    {"Disciplinas", "Codigo", "Código", nullptr},
    {"Disciplinas", "Aulas_Teoricas", "Teóricas", nullptr},
    {"Disciplinas", "Aulas_Praticas", "Práticas", nullptr},
    {"Disciplinas", "Tipo_Sala_Teorica", "Teórica", nullptr},
    {"Disciplinas", "Tipo_Sala_Pratica", "Prática", nullptr},
    {"Disciplinas", "Tipo_Sala_Teorica_Pratica", "Teo./Prát.", nullptr},
    {"Disciplinas", "Tipo_Sala_Laboratorio", "Laboratório", nullptr},
    {"Disciplinas", "Tipo_Sala_Seminario", "Seminário", nullptr},
    {"Disciplinas", "Tipo_Sala_Estagio", "Estágio", nullptr},
    {"Disciplinas", "Tipo_Sala_Tutorial", "Orient. Tutorial", nullptr},
    {"Disciplinas", "Tipo_Sala_Campo", "Trab. Campo", nullptr},
    {"Disciplinas", "Epoca_Fim", "Época Final", nullptr},
    {"Categorias", "Sigla", "Sigla", nullptr},
    {"Categorias", "Descricao", "Nome", nullptr},
    {"TiposSala", "Sigla", "Sigla", nullptr},
    {"TiposSala", "Descricao", "Descrição", nullptr},
    {"Cursos", "Sigla", "Sigla", nullptr},
    {"Cursos", "Designacao", "Designação", nullptr},
    {"Cursos", "CodigoXml", "Código", nullptr},
    {"GrupoDocentes", "CodigoGrupo", "Sigla", nullptr},
    {"GrupoDocentes", "Descricao", "Nome", nullptr},
    {"Epocas", "Sigla", "Sigla", nullptr},
    {"Epocas", "Data_Inicio", "Data Ínicio", nullptr},
    // A class's subjects ("Atribuição").
    {"AtribuicaoDisciplinas", "AlunosDivisao", "Nº Alunos", nullptr},
    {"AtribuicaoDisciplinas", "SalaPreferencial", "Sala Preferencial", nullptr},
    {"AtribuicaoDisciplinas", "Opcao", "Disciplina Opção", nullptr},
    // The term's pages ("Época > Configurar"); a list of names by its page. Several pages show
    // the same choices of a timetable's legend.
    {"Epocas", "Titulo", "Titulo", nullptr},
    {"Epocas", "SubTitulo", "Subtitulo", nullptr},
    {"Epocas", "Tempos_Hora", "Tempos por Hora", nullptr},
    {"Epocas", "Duracao_Almoco", "Duração", nullptr},
    {"Epocas", "Inicio_Almoco", "Inicio do período de almoço", nullptr},
    {"Epocas", "Fim_Almoco", "Fim do período de almoço", nullptr},
    {"Epocas", "Legenda_Turmas", "Legenda das Disciplinas", nullptr},
    {"Epocas", "Leg_Turmas_Fixa", "Flutuante / Fixa no fim da página", "Turmas"},
    {"Epocas", "Leg_Turmas_Sigla_Disciplina", "Sigla das Disciplinas", nullptr},
    {"Epocas", "Leg_Turmas_Nome_Disciplina", "Nome das Disciplinas", nullptr},
    {"Epocas", "Leg_Turmas_Codigo_Docentes", "Código dos Docentes", "Turmas"},
    {"Epocas", "Leg_Turmas_Nome_Docente", "Nome dos Docentes", nullptr},
    {"Epocas", "Leg_Turmas_Director_Turma", "Diretor Turma", nullptr},
    {"Epocas", "Tempos_Nao_Lectivos_Turmas", "Tempos não letivos", "Turmas"},
    {"Epocas", "Contabilizacao_Horas_Extra", "Contabilização das horas não lectivas", nullptr},
    {"Epocas", "Legenda_Docentes", "Legenda das horas não letivas", nullptr},
    {"Epocas", "Leg_Docentes_Fixa", "Flutuante / Fixa no fim da página", "Docentes"},
    {"Epocas", "Leg_Docentes_Igual_Todos", "Igual para todos os docentes", nullptr},
    {"Epocas", "Horas_Extraordinarias", "Horas Extraordinárias", nullptr},
    {"Epocas", "Grau_Academico", "Grau Académico", nullptr},
    {"Epocas", "Horas_Efectivas", "Horas Contratadas / Horas Efetivas", nullptr},
    {"Epocas", "Tempos_Nao_Lectivos_Docentes", "Tempos não letivos", "Docentes"},
    {"Epocas", "Inicio_Noite", "Inicio Horário Noturno", nullptr},
    {"Epocas", "Creditos_Noite", "Créditos Noturnos", nullptr},
    {"Epocas", "Salas_Sigla_Turma", "Código dos Docentes / Sigla das Turmas", nullptr},
    {"Epocas", "Legenda_Salas", "Legenda dos Docentes", nullptr},
    {"Epocas", "Leg_Salas_Fixa", "Flutuante / Fixa no fim da página", "Salas"},
    {"Epocas", "Leg_Salas_Codigo_Docente", "Código dos Docentes", "Salas"},
    {"Epocas", "Leg_Salas_Nome_Docente", "Nome das Docentes", nullptr},
    {"Epocas", "Tempos_Nao_Lectivos_Salas", "Tempos não letivos", "Salas"},
    {"Epocas", "Numero_Dias", "Dias", nullptr},
    {"Epocas", "IndiceTabNomeDias", "Dias", nullptr},
    {"Epocas", "Numero_Horas", "Tempos", nullptr},
    {"Epocas", "IndiceTabNomeHoras", "Tempos", nullptr},
    {"Epocas", "IndiceTabNomeHorasExtra", "Horas Extra Aulas", nullptr},
    {"Cores", "CorHoras", "Horas", nullptr},
    {"Cores", "CorDias", "Dias", nullptr},
    {"Cores", "CorAulas", "Aulas", nullptr},
    {"Cores", "CorTemposVazios", "Tempos Vazios", nullptr},
    {"Cores", "CorTemposNaoLectivos", "Não Lectivos", nullptr},
    {"ReuniaoDias", "Descricao", "Reuniões de", nullptr},
    {"ReuniaoDias", "Duracao", "Duração cada reunião (minutos)", nullptr},
    {"ReuniaoHoras", "Hora", "Horas", nullptr},
    {"Email", "EmailMsg", "Texto da Mensagem de Email", nullptr},
    {"Email", "DiasAvanco", "Antecedência no envio", nullptr},
    // The optimisation's weights and limits ("Otimização > Parâmetros", "Otimização > Opções").
    {"ParametrosOptimizacao", "PesoTurmaFuros", "Total de furos", "Turmas"},
    {"ParametrosOptimizacao", "PesoTurmaAulasSemSala", "Aulas sem sala", nullptr},
    {"ParametrosOptimizacao", "PesoTurmaHoras_1Esc", "Horas de 1ª escolha", "Turmas"},
    {"ParametrosOptimizacao", "PesoTurmaHoras_2Esc", "Horas de 2ª escolha", "Turmas"},
    {"ParametrosOptimizacao", "PesoTurmaHoras_3Esc", "Horas de 3ª escolha", "Turmas"},
    {"ParametrosOptimizacao", "PesoTurmaTemposProib", "Aulas em tempos proibidos", "Turmas"},
    {"ParametrosOptimizacao", "PesoTurmaMaxAulasDia", "Max. de aulas por dia", "Turmas"},
    {"ParametrosOptimizacao", "PesoTurmaMaxAulasSeguidas", "Max. de aulas seguidas", "Turmas"},
    {"ParametrosOptimizacao", "PesoTurmaMinAulasSeguidas", "Min. de aulas seguidas", "Turmas"},
    {"ParametrosOptimizacao", "PesoTurmaAulasSobrepostas", "Aulas Sobrepostas", "Turmas"},
    {"ParametrosOptimizacao", "PesoTurmaAlmoco", "Intervalo de almoço", "Turmas"},
    {"ParametrosOptimizacao", "PesoDocFuros", "Total de furos", "Docentes"},
    {"ParametrosOptimizacao", "PesoDocDiasAulas", "Dias de aulas", nullptr},
    {"ParametrosOptimizacao", "PesoDocHoras_1Esc", "Horas de 1ª escolha", "Docentes"},
    {"ParametrosOptimizacao", "PesoDocHoras_2Esc", "Horas de 2ª escolha", "Docentes"},
    {"ParametrosOptimizacao", "PesoDocHoras_3Esc", "Horas de 3ª escolha", "Docentes"},
    {"ParametrosOptimizacao", "PesoDocTemposProib", "Aulas em tempos proibidos", "Docentes"},
    {"ParametrosOptimizacao", "PesoDocMaxAulasDia", "Max. de aulas por dia", "Docentes"},
    {"ParametrosOptimizacao", "PesoDocMaxAulasSeguidas", "Max. de aulas seguidas", "Docentes"},
    {"ParametrosOptimizacao", "PesoDocMinAulasSeguidas", "Min. de aulas seguidas", "Docentes"},
    {"ParametrosOptimizacao", "PesoDocAulasSobrepostas", "Aulas Sobrepostas", "Docentes"},
    {"ParametrosOptimizacao", "PesoDocAlmoco", "Intervalo de almoço", "Docentes"},
    {"ParametrosOptimizacao", "PesoDiscHoras_1Esc", "Horas de 1ª escolha", "Disciplinas"},
    {"ParametrosOptimizacao", "PesoDiscHoras_2Esc", "Horas de 2ª escolha", "Disciplinas"},
    {"ParametrosOptimizacao", "PesoDiscHoras_3Esc", "Horas de 3ª escolha", "Disciplinas"},
    {"ParametrosOptimizacao", "PesoDiscEspacoAulas", "Espaçamento em disciplinas pré-marcadas", nullptr},
    {"ParametrosOptimizacao", "PesoDiscTemposProib", "Aulas em tempos proibidos", "Disciplinas"},
    {"ParametrosOptimizacao", "PesoTurmaDiscOpcao", "Disciplinas de opção", nullptr},
    {"ParametrosOptimizacao", "PesoDiscAulasMesmaDisc", "Aulas da mesma disciplina do mesmo dia", nullptr},
    {"ParametrosOptimizacao", "NumTurmaMaxHorasDia", "Máximo de horas por dia", "Turmas"},
    {"ParametrosOptimizacao", "NumTurmaMaxHorasSeguidas", "Máximo de horas seguidas", "Turmas"},
    {"ParametrosOptimizacao", "NumTurmaMinHorasSeguidas", "Mínimo de horas seguidas", "Turmas"},
    {"ParametrosOptimizacao", "NumDocMaxHorasDia", "Máximo de horas por dia", "Docentes"},
    {"ParametrosOptimizacao", "NumDocMaxHorasSeguidas", "Máximo de horas seguidas", "Docentes"},
    {"ParametrosOptimizacao", "NumDocMinHorasSeguidas", "Mínimo de horas seguidas", "Docentes"},
    // A timetable's legend row: the place the legend is dragged to, and a teacher's notes by the
    // command that edits them ("Edição > Observações").
    {"ObservacoesDocente", "Comentario", "Observações", nullptr},
    {"ObservacoesDocente", "Px", "Posição da legenda", nullptr},
    {"ObservacoesDocente", "Py", "Posição da legenda", nullptr},
    {"LegendaTurmas", "Px", "Posição da legenda", nullptr},
    {"LegendaTurmas", "Py", "Posição da legenda", nullptr},
    {"LegendaSalas", "Px", "Posição da legenda", nullptr},
    {"LegendaSalas", "Py", "Posição da legenda", nullptr},
    {"LegendaDisciplinas", "Px", "Posição da legenda", nullptr},
    {"LegendaDisciplinas", "Py", "Posição da legenda", nullptr},
};

// A column's own name in words: "HorasDadas" as "Horas Dadas", "Tempos_Hora" as "Tempos Hora".
QString EmPalavras(const QString& coluna) {
    // The name is built character by character, and the tests look at the source text and not at
    // what has been written so far. Accents are not restored, and an empty column name gives an
    // empty result.
    QString nome;
    for (qsizetype i = 0; i < coluna.size(); ++i) {
        const QChar c = coluna[i];
        // The underscore itself becomes the space, and the capital after it adds no second one,
        // since an underscore is not a small letter: "Epoca_Fim" gives "Epoca Fim" with a single
        // space.
        if (c == QLatin1Char('_')) {
            nome += QLatin1Char(' ');
            continue;
        }
        // A capital after a small letter begins a word.
        if (i > 0 && c.isUpper() && coluna[i - 1].isLower())
            nome += QLatin1Char(' ');
        // A capital that follows another capital or a digit is copied with no space before it, so
        // "IDGrupo" stays in one piece and "PesoTurmaHoras_1Esc" becomes "Peso Turma Horas 1Esc".
        nome += c;
    }
    return nome;
}

} // namespace

// The vector is filled from the array on the first call and shared afterwards; the language makes
// that first fill happen once even when threads call together. The reference stays good until the
// program ends, and the copied rows still point at the same literals as the array.
const std::vector<CRotulosColunas::SRotulo>& CRotulosColunas::Todos() {
    static const std::vector<SRotulo> todos(std::begin(Rotulos), std::end(Rotulos));
    return todos;
}

// Both names must match a row whole and in the same case, so "docentes" does not find the rows of
// "Docentes". The table is part of the key because one column name can have different labels:
// "Descricao" is "Nome" in Categorias and "Descrição" in TiposSala.
QString CRotulosColunas::Nome(const QString& tabela, const QString& coluna) {
    const auto it = std::find_if(std::begin(Rotulos), std::end(Rotulos), [&](const SRotulo& r) {
        return tabela == QLatin1String(r.tabela) && coluna == QLatin1String(r.coluna);
    });
    // A missing row is an ordinary case and not an error. The table plays no part in the answer
    // then: "Numero_Max_Horas" gives "Numero Max Horas" whatever table is named.
    if (it == std::end(Rotulos))
        return EmPalavras(coluna);
    // The labels hold accented letters, which would come out as two wrong characters each if they
    // were read as Latin-1 like the names above.
    const QString rotulo = QString::fromUtf8(it->rotulo);
    // Both texts are put in by a single arg call, so a percent sign and digit inside a label would
    // not be taken for the second marker. PesoDocFuros gives "Total de furos (Docentes)", while
    // PesoDocDiasAulas has no page and gives just "Dias de aulas".
    return it->pagina ? QStringLiteral("%1 (%2)").arg(rotulo, QString::fromUtf8(it->pagina)) : rotulo;
}

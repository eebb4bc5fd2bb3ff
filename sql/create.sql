CREATE TABLE `agradeimag` (
  `foto` char(30),
  KEY `fotos` (`foto`)
);

CREATE TABLE `anormal` (
  `contador` int(11) NOT NULL AUTO_INCREMENT,
  `datahora` datetime,
  `codigo` char(3),
  `tipo` char(1),
  `descricao` char(250),
  `operador` char(25),
  PRIMARY KEY (`contador`),
  KEY `datahora` (`datahora`)
);

CREATE TABLE `aptos` (
  `codigo` int(11) NOT NULL AUTO_INCREMENT,
  `numero` varchar(10),
  `descricao` varchar(60),
  `acessorios` text,
  `classificacao` varchar(5),
  `situacao` char(2),
  `datahora_e` datetime,
  `datahora_s` datetime,
  `hospede` varchar(60),
  `data_rodizio` datetime,
  `idhospede` int(11),
  `tipouh` varchar(10),
  `chamar` varchar(20),
  `descricaochamar` varchar(200),
  `inicioarrumacao` datetime,
  `desconto` float,
  `porta` int(11),
  `fechamentodaporta` datetime,
  `aberturadaporta` datetime,
  `situacaodaporta` char(1),
  `usarporta` tinyint(4),
  `tipohosp` varchar(10),
  `permitelimpeza` tinyint(4) DEFAULT '-1',
  `descricaoparaportas` char(2),
  `observacao` varchar(500),
  `cortesia` char(1),
  `chamar1` varchar(20),
  `descricaochamar1` varchar(200),
  `adiantamento` double(10,2),
  `idrecibo` int(11),
  `iniciofaxina` datetime,
  `versaorecibo` int(11),
  PRIMARY KEY (`codigo`),
  KEY `idx_codigo` (`codigo`)
);

CREATE TABLE `caixa` (
  `idcaixa` int(11) NOT NULL AUTO_INCREMENT,
  `datahora` datetime,
  `descricao` varchar(100),
  `observacao` text,
  `entrada` double(10,2),
  `saida` double(10,2),
  `saldo` double(10,2),
  `login` char(20),
  PRIMARY KEY (`idcaixa`)
);

CREATE TABLE `classif` (
  `codigo` char(5) NOT NULL DEFAULT '',
  `descricao` char(60),
  `valhextra` double(10,2),
  `valhextra1` double(10,2),
  `pontuacaoporvisita` int(11),
  `pontuacaocortesia` int(11),
  KEY `codigo` (`codigo`),
  KEY `cla_des` (`descricao`),
  KEY `descricao` (`descricao`)
);

CREATE TABLE `confmail` (
  `idmail` int(11) NOT NULL,
  `mailhost` varchar(100),
  `mailusuario` varchar(100),
  `mailsenha` varchar(100),
  `mailorigem` varchar(100),
  `mailnome` varchar(100),
  `mailautenticar` varchar(1),
  `maildestinatarios` varchar(100),
  PRIMARY KEY (`idmail`)
);

CREATE TABLE `consumo` (
  `descricao` char(80),
  `quantidade` int(11),
  `valor` float,
  `operador` char(30),
  `produto` int(10),
  `contador` int(11) NOT NULL AUTO_INCREMENT,
  `numero` int(11),
  `datahora_e` datetime,
  `prato` char(1) DEFAULT 'N',
  PRIMARY KEY (`contador`)
);

CREATE TABLE `control` (
  `lancamentos` char(5),
  `usandoagora` char(2)
);

CREATE TABLE `controle` (
  `idcontrole` int(11) NOT NULL AUTO_INCREMENT,
  `login` char(15),
  `senha` varchar(255) NOT NULL DEFAULT '',
  `adm` tinyint(4) DEFAULT '0',
  `ope` tinyint(4) DEFAULT '0',
  `cadastro` tinyint(3) DEFAULT '-1',
  `cadclassificacao` tinyint(3) DEFAULT '-1',
  `cadaptos` tinyint(3) DEFAULT '-1',
  `cadfornecedores` tinyint(3) DEFAULT '-1',
  `cadestoque` tinyint(3) DEFAULT '-1',
  `cadhospedes` tinyint(3) DEFAULT '-1',
  `master` tinyint(4) DEFAULT '-1',
  `caddespesas` tinyint(3) DEFAULT '-1',
  `cadferiados` tinyint(3) DEFAULT '-1',
  `cadparametros` tinyint(3) DEFAULT '-1',
  `caddescontosdefidelidade` tinyint(3) DEFAULT '-1',
  `relatorios` tinyint(3) DEFAULT '-1',
  `relcadastros` tinyint(3) DEFAULT '-1',
  `relgerenciais` tinyint(3) DEFAULT '-1',
  `reldiario` tinyint(3) DEFAULT '-1',
  `relsemanal` tinyint(3) DEFAULT '-1',
  `relmensal` tinyint(3) DEFAULT '-1',
  `relanalitico` tinyint(3) DEFAULT '-1',
  `reldespesas` tinyint(3) DEFAULT '-1',
  `relcompras` tinyint(3) DEFAULT '-1',
  `relocorrencias` tinyint(3) DEFAULT '-1',
  `relocupquartos` tinyint(3) DEFAULT '-1',
  `relfiltromoviment` tinyint(3) DEFAULT '-1',
  `relclientes` tinyint(3) DEFAULT '-1',
  `relespeciais` tinyint(3) DEFAULT '-1',
  `relestatisticasfidel` tinyint(3) DEFAULT '-1',
  `utilitarios` tinyint(3) DEFAULT '-1',
  `relmovportas` tinyint(3) DEFAULT '-1',
  `relmovquartos` tinyint(3) DEFAULT '-1',
  `relmovestoque` tinyint(3) DEFAULT '-1',
  `relvendasprodutos` tinyint(3) DEFAULT '-1',
  `faxina` tinyint(3),
  `mudadata` tinyint(3),
  `relcaixa` tinyint(4),
  `caixa` tinyint(4),
  `cadlocais` tinyint(3) DEFAULT '-1',
  `cadconfig` tinyint(3) DEFAULT '-1',
  `relanalitico24` tinyint(3) DEFAULT '-1',
  `relfaturamento` tinyint(3) DEFAULT '-1',
  `relmovlocais` tinyint(3) DEFAULT '-1',
  `relconsistencia` tinyint(3) DEFAULT '-1',
  `relclidadosgerais` tinyint(3) DEFAULT '-1',
  `relclivip` tinyint(3) DEFAULT '-1',
  `relclivisita` tinyint(3) DEFAULT '-1',
  `utexclusao` tinyint(3) DEFAULT '-1',
  `utsenha` tinyint(3) DEFAULT '-1',
  `utrtr` tinyint(3) DEFAULT '-1',
  `utemail` tinyint(3) DEFAULT '-1',
  PRIMARY KEY (`idcontrole`),
  KEY `senha` (`senha`)
);

CREATE TABLE `descont` (
  `quantidade` int(11) NOT NULL DEFAULT '0',
  `descontohospedagem` float,
  `descontoconsumo` float,
  PRIMARY KEY (`quantidade`)
);

CREATE TABLE `despesas` (
  `datagravacao` datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  `data` date,
  `codigo` char(6),
  `descricao` char(200),
  `obs` char(200),
  `valor` float,
  `operador` char(2),
  `grupo` int(11),
  PRIMARY KEY (`datagravacao`),
  KEY `data` (`data`)
);

CREATE TABLE `digital` (
  `idhospede` int(11) NOT NULL,
  `enginesdk` enum('N','G','S') NOT NULL DEFAULT 'N',
  `dedo` int(11) NOT NULL,
  `imagemdigital` mediumblob NOT NULL,
  `digital` mediumblob NOT NULL,
  PRIMARY KEY (`idhospede`,`dedo`,`enginesdk`)
);

CREATE TABLE `espera` (
  `numero` int(5) NOT NULL AUTO_INCREMENT,
  `memoria12d` char(12),
  `memoria6d` char(6),
  `estado` char(1),
  `uso` char(2),
  `datahora_e` datetime,
  `hospede` char(30),
  `tipohosp` char(30),
  `documento` char(25),
  PRIMARY KEY (`numero`)
);

CREATE TABLE `estoque` (
  `contador` int(11) NOT NULL AUTO_INCREMENT,
  `codigo` char(5),
  `descricao` char(40),
  `unidade` char(15),
  `quantidade` int(11),
  `custo` float,
  `perc_lucro` float,
  `frac_maxima` float,
  `venda` float,
  `minimo` float,
  `fornecedor` int(11),
  `cont_frac` float,
  `imprimir` int(4) DEFAULT '-1',
  PRIMARY KEY (`contador`),
  KEY `est_desc` (`descricao`)
);

CREATE TABLE `exibeimag` (
  `foto` char(30) NOT NULL DEFAULT '',
  PRIMARY KEY (`foto`),
  KEY `foto` (`foto`)
);

CREATE TABLE `feriados` (
  `dia` date NOT NULL DEFAULT '0000-00-00',
  `descricao` char(40),
  PRIMARY KEY (`dia`)
);

CREATE TABLE `fornecedores` (
  `codigo` int(11) NOT NULL AUTO_INCREMENT,
  `razao` char(60),
  `documento` char(30),
  `endereco` char(40),
  `bairro` char(20),
  `cidade` char(60),
  `uf` char(2),
  `cep` char(8),
  `fone` char(50),
  `fax` char(50),
  `email` char(100),
  `datacadastro` date,
  `vendedor` varchar(200),
  PRIMARY KEY (`codigo`),
  KEY `forn_raza` (`razao`)
);

CREATE TABLE `fotoscli` (
  `codigo` int(10),
  `descricao` char(30),
  `foto` char(200)
) DEFAULT CHARSET=latin1;

CREATE TABLE `grupo` (
  `codigo` int(11) NOT NULL AUTO_INCREMENT,
  `descricao` char(50),
  `total` float,
  PRIMARY KEY (`codigo`),
  KEY `idx_descricao` (`descricao`)
);

CREATE TABLE `hospedes` (
  `idhospede` int(11) NOT NULL AUTO_INCREMENT,
  `nome` char(60),
  `documento` char(100),
  `desconto` float,
  `cartao` char(20),
  `lastregistro` date,
  `telefone` char(30),
  `endereco` char(200),
  `bairro` char(200),
  `cidade` char(200),
  `uf` char(2),
  `obs` char(200),
  `oferta` char(200),
  `quartopreferencial` char(10),
  `saldo` double(10,2) NOT NULL DEFAULT '0',
  PRIMARY KEY (`idhospede`),
  KEY `nome` (`nome`),
  KEY `idxdocumento` (`documento`)
);

CREATE TABLE `hstcaixa` (
  `idhstcaixa` int(11) NOT NULL,
  `idcaixa` int(11) NOT NULL,
  `datahorafechamento` date NOT NULL,
  `datahora` datetime,
  `descricao` varchar(100),
  `observacao` text,
  `entrada` double(10,2),
  `saida` double(10,2),
  `saldo` double(10,2),
  `login` char(20),
  PRIMARY KEY (`idhstcaixa`,`idcaixa`)
);

CREATE TABLE `impressao` (
  `contador` int(11) NOT NULL AUTO_INCREMENT,
  `texto` char(200),
  PRIMARY KEY (`contador`)
);

CREATE TABLE `itenspratos` (
  `prato` int(11),
  `produto` int(11),
  `quantidade` float
);

CREATE TABLE `locaisacesso` (
  `idacesso` int(11) NOT NULL AUTO_INCREMENT,
  `descricao` varchar(50),
  `situacao` char(1),
  `datahoraabertura` datetime,
  `numerosensor` int(11),
  PRIMARY KEY (`idacesso`)
);

CREATE TABLE `logestoque` (
  `contador` int(11) NOT NULL AUTO_INCREMENT,
  `codigoproduto` int(11),
  `tipoentradasaida` char(1),
  `data` date,
  `notafiscal` char(20),
  `observacao` char(200),
  `quantidade` int(11),
  `custo` float,
  PRIMARY KEY (`contador`)
);

CREATE TABLE `logportas` (
  `contador` int(11) NOT NULL AUTO_INCREMENT,
  `quarto` char(10),
  `aberturaporta` datetime,
  `fechamentoporta` datetime,
  `abreconta` datetime,
  `fechaconta` datetime,
  `diferencaabre` char(8),
  `diferencafecha` char(8),
  `alertaabre` tinyint(4) DEFAULT '-1',
  `alertafecha` tinyint(4) DEFAULT '-1',
  `LOCALACESSO` int(11),
  `usuario` char(20),
  KEY `contador` (`contador`)
);

CREATE TABLE `logsistema` (
  `idlogsistema` int(11) NOT NULL AUTO_INCREMENT,
  `datahora` datetime,
  `usuario` varchar(40),
  `formulario` varchar(200),
  `mensagem` varchar(200),
  `componente` varchar(50),
  `registro` varchar(15),
  `acao` varchar(1),
  PRIMARY KEY (`idlogsistema`)
);

CREATE TABLE `movaptos` (
  `contador` int(11) NOT NULL AUTO_INCREMENT,
  `numero` char(5) NOT NULL DEFAULT '',
  `datahora_e` datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  `idhospede` int(11),
  `datahora_s` datetime,
  `classificacao` char(5),
  `qtd_horas` int(11),
  `v_hospedagem` float,
  `perc_desc` int(10),
  `v_desconto` float,
  `v_consumo` float,
  `v_fiado` float,
  `total_conta` float,
  `dinheiro` float,
  `cheque` float,
  `cartao` float,
  `fiado` float,
  `troco` float,
  `operador` char(25),
  `tipouh` char(10),
  `problemaporta` tinyint(4) DEFAULT '-1',
  `datahoraencerramento` datetime,
  `cortesia` enum('S','N'),
  `motivodesconto` varchar(250),
  PRIMARY KEY (`contador`),
  KEY `datahora_e` (`datahora_e`),
  KEY `datahora_s` (`datahora_s`),
  KEY `numero` (`numero`),
  KEY `numero_dataE` (`numero`,`datahora_e`)
);

CREATE TABLE `movest` (
  `numero` char(5),
  `datahora_e` datetime,
  `idproduto` int(11),
  `descricao` char(80),
  `quantidade` int(10),
  `unitario` float,
  `valortot` float,
  `operador` char(25),
  `prato` char(1) DEFAULT 'N'
);

CREATE TABLE `movsocon` (
  `datahora_e` datetime,
  `idhospede` int(11),
  `perc_desc` int(10),
  `v_desconto` float,
  `v_consumo` float,
  `v_fiado` float,
  `total_conta` float,
  `dinheiro` float,
  `cheque` float,
  `cartao` float,
  `fiado` float,
  `troco` float,
  `operador` char(25),
  `observacao` varchar(250)
);

CREATE TABLE `parametr` (
  `idparametro` int(11) NOT NULL AUTO_INCREMENT,
  `tmpcancela` int(11),
  `tmptolera` int(11),
  `tmpfechamento` int(11),
  `horaencerradia` char(3),
  `tipohosp1` char(15),
  `desc1` float,
  `tipohosp2` char(15),
  `margemesqrec` int(11),
  `nome_empresa` char(50),
  `mens_aguarde` char(50),
  `desc2` float,
  `tipohosp3` char(15),
  `CIDADE` char(200),
  `atualizaconta` int(11),
  `desc3` float,
  `tipohosp4` char(15),
  `linhaempresa1` char(100),
  `desc4` float,
  `tipohosp5` char(15),
  `linhaempresa2` char(100),
  `linhaempresa3` char(100),
  `linhaempresa4` char(100),
  `linhaempresa5` char(100),
  `recibo` char(1),
  `tipopapel` char(1),
  `desc5` float,
  `timer_atualiza1` int(11),
  `mensrec1` char(50),
  `mensrec2` char(50),
  `arqdestino` char(50),
  `mensrec3` char(50),
  `mens_despedida` char(50),
  `tmparrumando` int(11),
  `tabprecos` char(2),
  `arqorigem` char(50),
  `pabx` int(2),
  `mens_conta` char(50),
  `ht` char(1),
  `idrecibo` int(11),
  `tempoencerra` time,
  PRIMARY KEY (`idparametro`)
);

CREATE TABLE `pcdespes` (
  `contador` int(11) NOT NULL AUTO_INCREMENT,
  `codigo` char(10),
  `descricao` char(30) NOT NULL DEFAULT '',
  `total` float,
  `grupo` int(11),
  PRIMARY KEY (`contador`),
  KEY `idx_descricao` (`descricao`),
  KEY `CODIGO` (`codigo`)
);

CREATE TABLE `pratos` (
  `contador` int(11) NOT NULL AUTO_INCREMENT,
  `descricao` char(60),
  `imprimir` int(11) DEFAULT '0',
  `valor` float,
  PRIMARY KEY (`contador`),
  KEY `idx_descricao` (`descricao`)
);

CREATE TABLE `precos` (
  `cod_preco` int(11) NOT NULL AUTO_INCREMENT,
  `cod_class` char(5),
  `diasemana` char(1),
  `qtdHora` int(10),
  `valor` float,
  `diferenciado` char(2),
  `ds` char(10),
  PRIMARY KEY (`cod_preco`),
  KEY `idx_diferenciado` (`cod_class`,`diasemana`,`qtdHora`,`diferenciado`),
  KEY `pr_class` (`cod_class`,`diasemana`,`qtdHora`)
);

CREATE TABLE `tbdespesa` (
  `iddespesa` int(11) NOT NULL AUTO_INCREMENT,
  `idgrupodespesa` int(11),
  `idsubgrupodespesa` int(11),
  `obs` varchar(100),
  `valor` double(10,2),
  `quitada` enum('S','N'),
  `datapagamento` date,
  `datalancamento` date,
  `datavencimento` date,
  `publicado` enum('S','N'),
  `arquivomorto` enum('S','N'),
  `origem` enum('DESPESA','COMPRAS','CAIXA'),
  PRIMARY KEY (`iddespesa`)
);

CREATE TABLE `tbgrupodespesa` (
  `idgrupodespesa` int(11) NOT NULL AUTO_INCREMENT,
  `descricao` varchar(50),
  `flag` varchar(1),
  PRIMARY KEY (`idgrupodespesa`)
);

CREATE TABLE `tbsubgrupodespesa` (
  `idsubgrupodespesa` int(11) NOT NULL AUTO_INCREMENT,
  `idgrupodespesa` int(11),
  `descricao` varchar(50),
  `flag` varchar(1),
  PRIMARY KEY (`idsubgrupodespesa`)
);

CREATE TABLE `tbtemp` (
  `Col1` text,
  `Col2` text,
  `Col3` text,
  `Col4` text,
  `Col5` text,
  `Col6` text
);

CREATE TABLE `tconsumo` (
  `numero` int(11),
  `datahora_e` char(16),
  `codigo` char(3),
  `descricao` char(80),
  `quantidade` int(10),
  `valor` float,
  `operador` char(30)
);

CREATE TABLE `temp1` (
  `DATA` datetime,
  `DIA` text,
  `CASAIS` int(11),
  `Acumulado` int(11),
  `VALORDIA` text,
  `VALORTOTAL` text
);

CREATE TABLE `tmovaptos` (
  `numero` char(5) NOT NULL DEFAULT '',
  `datahora_e` datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  `tipo` char(1),
  `situacao` tinyint(4),
  `datahora_s` datetime,
  `qtd_horas` int(11),
  `v_hospedagem` float,
  `v_desconto` float,
  `v_consumo` float,
  `total_conta` float,
  `subtotal` float,
  `descricao` char(60),
  `numeromonitor` tinyint(3),
  `ativo` tinyint(3)
);

CREATE TABLE `vippontuacao` (
  `idvippontuacao` int(11) NOT NULL AUTO_INCREMENT,
  `idmovapto` int(11),
  `pontuacao` int(11),
  `pontuacaodisponivel` int(11),
  `idhospede` int(11),
  `datausocortesia` datetime,
  PRIMARY KEY (`idvippontuacao`)
);

CREATE TABLE `visitas` (
  `hospede` char(60),
  `data` datetime,
  `valoruso` float,
  `valorconsumo` float,
  `quantidade` int(11),
  `usouvisita` char(1)
);

-- One row per day from DATE(dini) to the day before DATE(dfim), empty days
-- included. A day is the business day that starts at parametr.horaencerradia
-- o'clock: a stay counts on the day its bill closed (datahora_s), a counter
-- sale on the day it was made. Money is summed rounded to centavos, since the
-- columns are FLOAT. The day list is recursive: the session's recursion limit
-- is raised to the range for the call, so no day is dropped.
DROP PROCEDURE IF EXISTS spSomasemana;
DELIMITER $$
CREATE PROCEDURE spSomasemana(IN dini DATETIME, IN dfim DATETIME)
BEGIN
  DECLARE h INT DEFAULT 0;
  DECLARE d0 DATE;
  DECLARE d1 DATE;
  DECLARE limite BIGINT UNSIGNED DEFAULT @@SESSION.max_recursive_iterations;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    SET SESSION max_recursive_iterations = limite;
    RESIGNAL;
  END;
  SELECT COALESCE(CAST(TRIM(horaencerradia) AS INTEGER), 0) INTO h
    FROM parametr ORDER BY idparametro LIMIT 1;
  SET d0 = DATE(dini), d1 = DATE(dfim);
  SET SESSION max_recursive_iterations = GREATEST(limite, COALESCE(DATEDIFF(d1, d0), 0) + 1);
  WITH RECURSIVE dias (dia) AS (
         SELECT d0 FROM DUAL WHERE d0 < d1
         UNION ALL
         SELECT dia + INTERVAL 1 DAY FROM dias WHERE dia + INTERVAL 1 DAY < d1),
       estadias AS (
         SELECT DATE(datahora_s - INTERVAL h HOUR) AS dia, COUNT(*) AS qtd,
                SUM(CAST(CAST(total_conta AS DOUBLE) AS DECIMAL(14,2))) AS valor
           FROM movaptos
          WHERE datahora_s >= TIMESTAMP(d0) + INTERVAL h HOUR
            AND datahora_s < TIMESTAMP(d1) + INTERVAL h HOUR
          GROUP BY 1),
       vendas AS (
         SELECT DATE(datahora_e - INTERVAL h HOUR) AS dia,
                SUM(CAST(CAST(total_conta AS DOUBLE) AS DECIMAL(14,2))) AS valor
           FROM movsocon
          WHERE datahora_e >= TIMESTAMP(d0) + INTERVAL h HOUR
            AND datahora_e < TIMESTAMP(d1) + INTERVAL h HOUR
          GROUP BY 1),
       soma AS (
         SELECT dias.dia,
                CAST(COALESCE(estadias.qtd, 0) AS INTEGER) AS qtd_usuario,
                CAST(COALESCE(estadias.valor, 0) AS DECIMAL(14,2)) AS valor_hospe,
                CAST(COALESCE(vendas.valor, 0) AS DECIMAL(14,2)) AS total_so_consumo
           FROM dias
           LEFT JOIN estadias ON estadias.dia = dias.dia
           LEFT JOIN vendas ON vendas.dia = dias.dia)
  SELECT dia,
         ELT(DAYOFWEEK(dia), 'Domingo', 'Segunda', 'Terça', 'Quarta', 'Quinta', 'Sexta', 'Sábado')
           AS dia_da_semana,
         qtd_usuario,
         CAST(SUM(qtd_usuario) OVER (ORDER BY dia) AS INTEGER) AS total_acumulado,
         valor_hospe,
         total_so_consumo,
         CAST(valor_hospe + total_so_consumo AS DECIMAL(14,2)) AS total_dia,
         CAST(SUM(valor_hospe + total_so_consumo) OVER (ORDER BY dia) AS DECIMAL(16,2)) AS total_acumulado_1
    FROM soma
   ORDER BY dia;
  SET SESSION max_recursive_iterations = limite;
END$$
DELIMITER ;

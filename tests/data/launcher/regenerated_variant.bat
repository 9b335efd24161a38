@echo off
if not exist zantolix.exe goto error
REM Re-generated ZANTOLIX.BAT
zantolix.exe %1 %2 %3 %4 %5
goto end
:error
cls
echo  ZANTOLIX - HARROW & HOLD Launchingprogram by Kestavar - Version 3.02
echo.
echo ERROR:
echo.
echo  þ ZANTOLIX.EXE missing.
echo.
:end

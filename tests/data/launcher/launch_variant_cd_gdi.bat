@echo off
if not exist zantolix.exe goto error
if exist hhcrash.hhx goto fix
zantolix.exe %1 %2 %3 %4 %5
if errorlevel 100 goto end
h&h.exe 
zantolix.exe printbar C:\ZANTOLIX GDI cd D:\
goto end
:fix
zantolix.exe fix C:\ZANTOLIX GDI cd
if exist hhcrash.hhx goto end
zantolix.bat
:error
cls
echo  ZANTOLIX - HARROW & HOLD Launchingprogram by Kestavar - Version 3.02
echo.
echo ERROR:
echo.
echo  þ ZANTOLIX.EXE missing.
echo.
:end
